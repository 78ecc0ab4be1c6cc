// The command line's system calls on POSIX: XDG's configuration folder, mkdir and chdir.
#include "app/user_folders.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zarp2::app {

const char* const kUserFolderHelp =
    "  --xdg-profile      keep the settings in $XDG_CONFIG_HOME/zarp2 (by default\n"
    "                     ~/.config/zarp2), made when missing; the desktop menu\n"
    "                     starts the game this way\n";
const char* const kDisplayHelp = "The game needs a desktop (X11 or Wayland).\n";

std::vector<std::string> utf8Arguments(int argc, const char* const* argv) {
    return std::vector<std::string>(argv, argv + argc);
}

UserSettingsFolder userSettingsFolder(const Environment& environment) {
    UserSettingsFolder folder{xdgProfileDir(environment), {}};
    if (folder.path.empty())
        folder.unusable = "neither XDG_CONFIG_HOME nor HOME is an absolute path";
    return folder;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

bool makePrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) return false;
    if (isDirectory(path)) return true;
    errno = ENOTDIR; // there, but no folder (XDG_CONFIG_HOME=/dev/null): "File exists" says nothing
    return false;
}

std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

} // namespace

// The configuration folder itself may be missing in a fresh home; both are made 0700.
bool makeSettingsFolder(const std::string& path) {
    return makePrivateDirectory(parentOf(path)) && makePrivateDirectory(path);
}

bool enterDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

std::string lastSystemError() { return std::strerror(errno); }

} // namespace zarp2::app
