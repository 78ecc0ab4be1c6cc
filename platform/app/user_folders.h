// What the command line needs of the system: its arguments in UTF-8, the user's settings
// folder, and folders made and entered by their UTF-8 names. One file per system does it
// (user_folders_posix.cpp, user_folders_win32.cpp).
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

namespace zarp2::app {

// The program's arguments in UTF-8 (on Windows read again from the wide command line, since
// main's are in the system's code page), the program's name first.
std::vector<std::string> utf8Arguments(int argc, const char* const* argv);

// The folder --xdg-profile names, and why there is none when it is empty.
struct UserSettingsFolder {
    std::string path;
    std::string unusable;
};
UserSettingsFolder userSettingsFolder(const Environment& environment);

// The help's lines on --xdg-profile and on what the game needs to show itself.
extern const char* const kUserFolderHelp;
extern const char* const kDisplayHelp;

// Folder calls on UTF-8 names; false with lastSystemError() telling why.
bool isDirectory(const std::string& path);
// Makes `path` a folder private to the user, and any missing folder above it, unless it is one.
bool makeSettingsFolder(const std::string& path);
bool enterDirectory(const std::string& path);
std::string lastSystemError();

} // namespace zarp2::app
