// The command line's system calls on Windows: the wide command line, the user's roaming
// application-data folder (%APPDATA%\Zarp2), and folders by their UTF-16 names.
#include "app/user_folders.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <filesystem>

namespace zarp2::app {

const char* const kUserFolderHelp =
    "  --xdg-profile      keep the settings in %APPDATA%\\Zarp2, made when missing; the\n"
    "                     Start menu starts the game this way\n";
const char* const kDisplayHelp = "";

namespace {

std::string utf8(const std::wstring& text) {
    const std::u8string bytes = std::filesystem::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

std::wstring wide(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end())).wstring();
}

// The argument as main was given it: in the system's code page, with its best-fit replacements
// for what that page lacks.
std::string inCodePage(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string narrow(size_t(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(size_t(size - 1));
    return narrow;
}

} // namespace

std::vector<std::string> utf8Arguments(int argc, const char* const* argv) {
    int count = 0;
    wchar_t** wideArguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Only main's own arguments are read again: a caller's argv (as a test's) is taken as it is,
    // even where it has as many arguments as the process was started with.
    bool mains = wideArguments && count == argc;
    for (int i = 1; mains && i < count; ++i) mains = inCodePage(wideArguments[i]) == argv[i];
    if (!mains) {
        if (wideArguments) ::LocalFree(wideArguments);
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8(wideArguments[i]));
    ::LocalFree(wideArguments);
    return arguments;
}

UserSettingsFolder userSettingsFolder(const Environment&) {
    wchar_t* roaming = nullptr;
    UserSettingsFolder folder;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming)))
        folder.path = utf8(roaming) + "\\Zarp2";
    else
        folder.unusable = "the user's application data folder is not known";
    ::CoTaskMemFree(roaming);
    return folder;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder inherits the application-data folder's permissions, which are the user's alone.
bool makeSettingsFolder(const std::string& path) {
    if (::CreateDirectoryW(wide(path).c_str(), nullptr)) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        if (isDirectory(path)) return true;
        ::SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (error != ERROR_PATH_NOT_FOUND) return false;
    // Its parent is missing too (a fresh profile): made first, once.
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos || slash == 0) return false;
    const std::string parent = path.substr(0, slash);
    if (!::CreateDirectoryW(wide(parent).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    return ::CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
}

bool enterDirectory(const std::string& path) {
    return ::SetCurrentDirectoryW(wide(path).c_str()) != 0;
}

std::string lastSystemError() {
    const DWORD error = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message =
        length && text ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    if (text) ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    for (wchar_t& c : message)
        if (c == L'\r' || c == L'\n') c = L' ';
    return utf8(message);
}

} // namespace zarp2::app
