// The program's command line: --help, --version, and the folder the settings file is kept in.
#include "app/command_line.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/user_folders.h"

#include "app/printable.h"
#include "zarp2_version.h"

namespace zarp2::app {
namespace {

// The lines on the user's settings folder and on the display are the system's (user_folders).
std::string usage() {
    return std::string(
               "Usage: zarp2 [--profile-dir DIR | --xdg-profile]\n"
               "       zarp2 --help | --version\n"
               "Play Zarp/2, a strategy board game for two sides on a 7 x 7 board, in a window.\n"
               "\n"
               "  --profile-dir DIR  keep the settings (zarp2.ini) in DIR\n") +
           kUserFolderHelp +
           "  -h, --help         show this help and end\n"
           "      --version      show the version and end\n"
           "\n"
           "Without an option the settings are kept in zarp2.ini in the working directory.\n" +
           kDisplayHelp;
}

constexpr int kPlay = -1;
constexpr int kFailure = 1;
constexpr int kBadUsage = 2;

CommandLine mistake(std::string what) {
    CommandLine line;
    line.action = CommandLine::Action::Mistake;
    line.mistake = std::move(what);
    return line;
}

// Writes the whole text and flushes it, so a full disk or a closed pipe is noticed.
bool writeAll(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

int fail(std::FILE* err, const std::string& message) {
    writeAll(err, "zarp2: " + message + "\n");
    return kFailure;
}

// Moves into the folder that keeps the settings file; says why on `err` when it cannot.
int enterProfileDir(const CommandLine& line, std::FILE* err) {
    std::string dir = line.profileDir;
    if (line.xdgProfile) {
        const UserSettingsFolder folder =
            userSettingsFolder([](const char* name) { return std::getenv(name); });
        if (folder.path.empty()) return fail(err, "--xdg-profile: " + folder.unusable);
        dir = folder.path;
        if (!makeSettingsFolder(dir))
            return fail(err, "cannot make the settings folder " + printable(dir) + ": " +
                                 lastSystemError());
    }
    if (dir.empty()) return kPlay;
    if (!isDirectory(dir))
        return fail(err, "the settings folder " + printable(dir) + " is not a directory");
    if (!enterDirectory(dir))
        return fail(err, "cannot enter the settings folder " + printable(dir) + ": " +
                             lastSystemError());
    return kPlay;
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool sawProfile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            line.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            line.action = CommandLine::Action::Version;
        } else if (arg == "--xdg-profile" || arg == "--profile-dir" ||
                   arg.starts_with("--profile-dir=")) {
            if (sawProfile)
                return mistake(
                    "--profile-dir and --xdg-profile name the settings folder only once");
            sawProfile = true;
            if (arg == "--xdg-profile") {
                line.xdgProfile = true;
                continue;
            }
            std::string_view dir;
            if (arg == "--profile-dir") {
                if (i + 1 >= argc) return mistake("--profile-dir needs a folder");
                dir = argv[++i];
            } else {
                dir = arg.substr(std::strlen("--profile-dir="));
            }
            if (dir.empty()) return mistake("--profile-dir needs a folder");
            line.profileDir = dir;
        } else {
            return mistake(arg.starts_with("-") ? "unknown option " + printable(arg)
                                                : "unexpected argument " + printable(arg));
        }
    }
    return line;
}

std::string xdgProfileDir(const Environment& environment) {
    const char* config = environment("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/zarp2";
    const char* home = environment("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/zarp2";
    return {};
}

int handleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    const std::vector<std::string> arguments = utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    const CommandLine line = parseCommandLine(int(pointers.size()), pointers.data());
    switch (line.action) {
    case CommandLine::Action::Help:
        return writeAll(out, usage()) ? 0 : fail(err, "cannot write the help");
    case CommandLine::Action::Version:
        return writeAll(out, "zarp2 " ZARP2_VERSION "\n" ZARP2_VERSION_NOTICE)
                   ? 0
                   : fail(err, "cannot write the version");
    case CommandLine::Action::Mistake:
        writeAll(err, "zarp2: " + line.mistake + "\n" + usage());
        return kBadUsage;
    case CommandLine::Action::Play:
        break;
    }
    return enterProfileDir(line, err);
}

} // namespace zarp2::app
