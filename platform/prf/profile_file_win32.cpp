// Bounded reads and atomic replacement of profile files, on Win32 file calls: the file is looked
// at without following a reparse point, followed only when it is a symbolic link to a plain
// file, and replaced with ReplaceFileW (a new one moved in place) after its data is flushed.
#include "prf/profile_file.h"
#include "prf/temporary_names.h"

#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pm::prf {

namespace {

namespace fs = std::filesystem;

// Closes the handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    bool reset() {
        HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || handle == nullptr || ::CloseHandle(handle);
    }

private:
    HANDLE handle_;
};

// The save's temporary file, open until close(); removed (closed first, since it is shared
// with no one) unless the move has taken it over.
class TemporaryFile {
public:
    TemporaryFile(HANDLE handle, fs::path path) : handle_(handle), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        handle_.reset();
        if (!path_.empty()) ::DeleteFileW(path_.c_str());
    }
    HANDLE handle() const { return handle_.get(); }
    bool close() { return handle_.reset(); }
    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

private:
    Handle handle_;
    fs::path path_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string utf8(const std::wstring& text) {
    const std::u8string bytes = fs::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

fs::path fromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The system's message for an error, on one line.
std::string because(const char* what, DWORD error) {
    wchar_t* text = nullptr;
    DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text) ::LocalFree(text);
    for (wchar_t& c : message)
        if (c == L'\r' || c == L'\n') c = L' ';
    while (!message.empty() && (message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    if (message.empty()) message = L"error " + std::to_wstring(error);
    return std::string(what) + " (" + utf8(message) + ")";
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Names that Windows takes for a device in every folder (CON, NUL, COM1, ... with any extension),
// and paths into the namespace of pipes: opening either may have effects of its own.
bool namesADevice(const fs::path& path) {
    std::wstring whole = path.native();
    std::transform(whole.begin(), whole.end(), whole.begin(), ::towupper);
    if (whole.rfind(LR"(\\?\PIPE\)", 0) == 0) return true;
    if (whole.rfind(LR"(\\.\)", 0) == 0) // the device namespace; \\.\C:\... is a drive's path
        return !(whole.size() > 5 && whole[5] == L':');
    std::wstring stem = path.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), ::towupper);
    static const wchar_t* const kDevices[] = {L"CON", L"PRN",    L"AUX",
                                              L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : kDevices)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) &&
           stem[3] >= L'1' && stem[3] <= L'9';
}

const char* kindOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info) {
    switch (::GetFileType(file)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_PIPE:
        return "a named pipe";
    case FILE_TYPE_CHAR:
        return "a device";
    default:
        return "not a plain file";
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return "a reparse point";
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return "a device";
    return nullptr; // a plain file
}

std::uint64_t fileIndex(const BY_HANDLE_FILE_INFORMATION& info) {
    return (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// The token's user and the owner it gives new files (for an administrator, maybe the
// Administrators group): a file owned by either is the user's own.
class CurrentUser {
public:
    CurrentUser() {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return;
        Handle owned(token);
        user_ = query(token, TokenUser);
        owner_ = query(token, TokenOwner);
    }

    // Whether the file (opened with READ_CONTROL) is the user's; empty where the file system
    // keeps no owners.
    std::optional<bool> owns(HANDLE file) const {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
            return std::nullopt;
        std::unique_ptr<void, decltype(&::LocalFree)> held(descriptor, &::LocalFree);
        if (!owner || !::IsValidSid(owner)) return std::nullopt;
        const PSID user =
            user_.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid;
        const PSID defaultOwner =
            owner_.empty() ? nullptr : reinterpret_cast<const TOKEN_OWNER*>(owner_.data())->Owner;
        if (!user && !defaultOwner) return std::nullopt;
        return (user && ::EqualSid(owner, user)) ||
               (defaultOwner && ::EqualSid(owner, defaultOwner));
    }

private:
    static std::vector<unsigned char> query(HANDLE token, TOKEN_INFORMATION_CLASS which) {
        DWORD size = 0;
        ::GetTokenInformation(token, which, nullptr, 0, &size);
        std::vector<unsigned char> data(size);
        if (!size || !::GetTokenInformation(token, which, data.data(), size, &size)) data.clear();
        return data;
    }

    std::vector<unsigned char> user_;
    std::vector<unsigned char> owner_;
};

const CurrentUser& currentUser() {
    static const CurrentUser user;
    return user;
}

// A save holds its temporary file open, shared with no one, until the move; a temporary file
// that opens exclusively was left by a save that never ended (the program was killed). Only
// the user's own plain files of the save's pattern are removed, never links or reparse points.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    std::vector<fs::path> candidates;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW((folder / fromUtf8(prefix + "*")).c_str(), FindExInfoBasic,
                                       &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (isTemporaryName(utf8(found.cFileName), prefix))
            candidates.push_back(folder / found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);

    for (const fs::path& candidate : candidates) {
        Handle file(::CreateFileW(
            candidate.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0, nullptr,
            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info) ||
            kindOf(file.get(), info) != nullptr || currentUser().owns(file.get()) == false)
            continue; // held by a save in progress, or not a leftover of ours
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &dispose, sizeof dispose);
    }
}

// Creates a new temporary file of the save's pattern in the folder, open for writing and shared
// with no one.
HANDLE createTemporary(const fs::path& folder, const std::string& name, fs::path& made) {
    TemporaryNames names(name);
    for (int attempt = 0; attempt < 100; attempt++) {
        made = folder / fromUtf8(names.next());
        HANDLE file = ::CreateFileW(made.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The identity of the thing at path itself (a link not followed); false when nothing is there.
bool identityAt(const fs::path& path, BY_HANDLE_FILE_INFORMATION& info) {
    Handle file(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.valid() && ::GetFileInformationByHandle(file.get(), &info);
}

// Where a symbolic link ends, as the system resolves it; a refusal when it ends nowhere useful.
std::string followLink(const fs::path& path, fs::path& target) {
    Handle end(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!end.valid()) {
        DWORD error = ::GetLastError();
        if (isMissing(error))
            return "is a link to a missing file"; // a save would create a file wherever it points
        if (error == ERROR_CANT_RESOLVE_FILENAME) return "is a link that leads in a circle";
        return because("is a link that cannot be followed", error);
    }
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetFinalPathNameByHandleW(end.get(), name.data(), DWORD(name.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return because("is a link that cannot be followed", ::GetLastError());
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(length + 1);
    }
    target = name;
    return {};
}

} // namespace

bool writeAllBytes(FileHandle handle, std::string_view bytes) {
    HANDLE file = reinterpret_cast<HANDLE>(handle);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

FileContents readProfileFile(const std::filesystem::path& path, size_t limit) {
    FileContents contents;
    contents.target = path;
    if (namesADevice(path)) {
        contents.exists = true;
        contents.refusal = "is a device";
        return contents;
    }
    Handle look(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!look.valid()) {
        DWORD error = ::GetLastError();
        if (!isMissing(error)) contents.refusal = because("cannot be reached", error);
        return contents; // nothing there: a save makes the file
    }
    contents.exists = true;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(look.get(), &info)) {
        contents.refusal = because("cannot be reached", ::GetLastError());
        return contents;
    }
    bool link = false;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!::GetFileInformationByHandleEx(look.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
            tag.ReparseTag != IO_REPARSE_TAG_SYMLINK) {
            // A junction, a mount point, a placeholder of a cloud folder: written through, the
            // data would land somewhere else than where the user looks.
            contents.refusal = "is a reparse point";
            return contents;
        }
        link = true;
        contents.refusal = followLink(path, contents.target);
        if (!contents.refusal.empty()) return contents;
        if (!identityAt(contents.target, info)) {
            contents.refusal = because("cannot be reached", ::GetLastError());
            return contents;
        }
    }
    if (const char* kind = kindOf(look.get(), info)) {
        contents.refusal = std::string(link ? "is a link to " : "is ") + kind;
        return contents;
    }

    // Opened without following a reparse point and looked at again: a link put in the file's
    // place after the look above is not read through.
    Handle file(::CreateFileW(contents.target.c_str(), GENERIC_READ | READ_CONTROL, kShareAll,
                              nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        contents.refusal = because("cannot be read", ::GetLastError());
        return contents;
    }
    BY_HANDLE_FILE_INFORMATION opened{};
    if (!::GetFileInformationByHandle(file.get(), &opened) || kindOf(file.get(), opened) ||
        opened.dwVolumeSerialNumber != info.dwVolumeSerialNumber ||
        fileIndex(opened) != fileIndex(info)) {
        contents.refusal = "was replaced by something that is not a file";
        return contents;
    }
    contents.device = opened.dwVolumeSerialNumber;
    contents.inode = fileIndex(opened);

    // Room for what the file says it holds (it may grow meanwhile), up to one byte past the
    // bound, so that an oversized file is told from one that just fits.
    const size_t most = limit + 1;
    const std::uint64_t size = (std::uint64_t(opened.nFileSizeHigh) << 32) | opened.nFileSizeLow;
    std::string text;
    text.resize(size_t(std::min<std::uint64_t>(most, size + 1)));
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() == most) break;
            text.resize(std::min(most, text.size() * 2));
        }
        DWORD got = 0;
        if (!::ReadFile(file.get(), text.data() + filled, DWORD(text.size() - filled), &got,
                        nullptr)) {
            contents.refusal = because("cannot be read", ::GetLastError());
            return contents;
        }
        if (got == 0) break;
        filled += got;
    }
    text.resize(filled);
    contents.readable = filled <= limit;
    if (!contents.readable) {
        // Oversized: keep the whole lines within the bound, and never rewrite it (the rest
        // would be lost).
        text = wholeLinesWithin(std::move(text), limit);
        contents.refusal = "is larger than " + std::to_string(limit >> 10) + " KiB";
    }
    contents.text = std::move(text);

    // Only a file the user could change in place is replaced: an administrator may write over
    // another user's file, so its owner is looked at as well as its permissions.
    if (contents.refusal.empty()) {
        if (currentUser().owns(file.get()) == false) {
            contents.refusal = "belongs to another user";
        } else if (opened.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
            contents.refusal = "is read-only";
        } else {
            Handle writable(::CreateFileW(contents.target.c_str(), GENERIC_WRITE, kShareAll,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                          nullptr));
            if (!writable.valid() && ::GetLastError() == ERROR_ACCESS_DENIED)
                contents.refusal = "is read-only";
        }
    }
    return contents;
}

std::string replaceProfileFile(const FileContents& current, std::string_view contents,
                               const ByteWriter& writer) {
    if (!current.refusal.empty()) return current.refusal;
    fs::path folder = current.target.parent_path();
    if (folder.empty()) folder = ".";
    const std::u8string name8 = current.target.filename().u8string();
    const std::string name(name8.begin(), name8.end());
    DWORD folderAttributes = ::GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
        !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return because("cannot be saved: its folder cannot be opened",
                       folderAttributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError()
                                                                   : ERROR_DIRECTORY);
    removeStaleTemporaries(folder, name);

    fs::path temporaryPath;
    HANDLE made = createTemporary(folder, name, temporaryPath);
    if (made == INVALID_HANDLE_VALUE)
        return because("cannot be saved: no file can be made in its folder", ::GetLastError());
    TemporaryFile temporary(made, temporaryPath);

    if (!writer(reinterpret_cast<FileHandle>(temporary.handle()), contents) ||
        !::FlushFileBuffers(temporary.handle()) || !temporary.close())
        return because("could not be written", ::GetLastError());

    // The file must still be the one that was read, or still be missing.
    BY_HANDLE_FILE_INFORMATION now{};
    bool there = identityAt(current.target, now);
    if (current.inode ? !there || fileIndex(now) != current.inode ||
                            now.dwVolumeSerialNumber != current.device
                      : there)
        return "was changed by someone else while it was saved";
    if (current.inode) {
        // ReplaceFileW keeps what the old file carried (its permissions, its creation time).
        if (!::ReplaceFileW(current.target.c_str(), temporary.path().c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            DWORD error = ::GetLastError();
            // Some file systems cannot; a plain move over the old file still replaces it whole.
            if (!::MoveFileExW(temporary.path().c_str(), current.target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT)
                    temporary.release(); // the old file is gone: the new data stays where it is
                return because("could not be replaced", error);
            }
        }
    } else if (!::MoveFileExW(temporary.path().c_str(), current.target.c_str(),
                              MOVEFILE_WRITE_THROUGH)) {
        return because("could not be replaced", ::GetLastError());
    }
    temporary.release();
    return {};
}

} // namespace pm::prf
