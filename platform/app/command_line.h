// The program's command line: --help, --version, and the folder the settings file is kept in.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zarp2::app {

// What the options ask for.
struct CommandLine {
    enum class Action { Play, Help, Version, Mistake };
    Action action = Action::Play;
    std::string profileDir;  // --profile-dir DIR; empty: the working directory
    bool xdgProfile = false; // --xdg-profile: the user's configuration folder
    std::string mistake;     // what is wrong, for Action::Mistake
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The folder --xdg-profile names: $XDG_CONFIG_HOME/zarp2 when that is an absolute path (a
// relative one is ignored, as the base-directory rules ask), otherwise $HOME/.config/zarp2.
// Empty when neither is usable. `environment` returns an unset variable as nullptr.
using Environment = std::function<const char*(const char*)>;
std::string xdgProfileDir(const Environment& environment);

// Reads the command line and acts on it: answers --help and --version on `out`, reports a
// mistake with the usage on `err`, and moves into the settings folder when one is named
// (creating the XDG one, 0700, when it is missing). Returns -1 when the game is to start,
// otherwise the status to end the program with.
int handleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

} // namespace zarp2::app
