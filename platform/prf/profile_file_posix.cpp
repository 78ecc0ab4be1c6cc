// Bounded reads and atomic replacement of profile files, on POSIX file calls: every step after
// the first look goes through descriptors of the file and its folder, so that a link or a pipe
// put in the file's place meanwhile is noticed rather than written through.
#include "prf/profile_file.h"
#include "prf/temporary_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

namespace pm::prf {

namespace {

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool reset() {
        int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    TemporaryFile(int directory, std::string name)
        : directory_(directory), name_(std::move(name)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
    }
    const std::string& name() const { return name_; }
    void release() { name_.clear(); }

private:
    int directory_;
    std::string name_;
};

std::string because(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The file a chain of symbolic links ends at; false for a chain that does not end.
bool followLinks(std::filesystem::path& target) {
    constexpr int kMaxLinks = 40; // as the system allows; a loop of links ends here
    std::error_code error;
    for (int links = 0; links < kMaxLinks; links++) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return true;
        std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return false;
}

// A save holds a lock on its temporary file until the rename, so a temporary file whose lock
// can be taken was left by a save that never ended (the program was killed). Only the user's
// own regular files of the save's pattern are removed, never links.
void removeStaleTemporaries(int directory, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    std::vector<std::string> candidates;
    int listing = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    ::rewinddir(entries);
    while (dirent* entry = ::readdir(entries))
        if (isTemporaryName(entry->d_name, prefix)) candidates.emplace_back(entry->d_name);
    ::closedir(entries);

    for (const std::string& candidate : candidates) {
        struct stat before {};
        if (::fstatat(directory, candidate.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(before.st_mode) || before.st_uid != ::geteuid())
            continue;
        FileDescriptor file(::openat(directory, candidate.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file.valid() || ::fstat(file.get(), &opened) != 0 || opened.st_ino != before.st_ino ||
            opened.st_dev != before.st_dev)
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue; // a save in progress
        struct stat now {};
        if (::fstatat(directory, candidate.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_ino == opened.st_ino && now.st_dev == opened.st_dev)
            ::unlinkat(directory, candidate.c_str(), 0);
    }
}

// Creates a new temporary file of the save's pattern in the folder.
int createTemporary(int directory, const std::string& name, std::string& made) {
    TemporaryNames names(name);
    for (int attempt = 0; attempt < 100; attempt++) {
        made = names.next();
        int fd = ::openat(directory, made.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

bool writeAllBytes(FileHandle handle, std::string_view bytes) {
    const int fd = static_cast<int>(handle);
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

FileContents readProfileFile(const std::filesystem::path& path, size_t limit) {
    FileContents contents;
    contents.target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) contents.refusal = because("cannot be reached", errno);
        return contents; // nothing there: a save makes the file
    }
    contents.exists = true;
    const bool link = S_ISLNK(info.st_mode);
    if (link) {
        if (!followLinks(contents.target)) {
            contents.refusal = "is a link that leads in a circle";
            return contents;
        }
        if (::lstat(contents.target.c_str(), &info) != 0) {
            // A save would create a file wherever the link points: it is left alone.
            contents.refusal = "is a link to a missing file";
            return contents;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        // Not opened at all: opening a device may have effects of its own.
        contents.refusal = std::string(link ? "is a link to " : "is ") + kindOf(info.st_mode);
        return contents;
    }
    // Not blocking and not following a link, and looked at again once open: a pipe or a link
    // put in the file's place after the look above is neither waited on nor written through.
    FileDescriptor file(
        ::open(contents.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
    if (!file.valid()) {
        contents.refusal = because("cannot be read", errno);
        return contents;
    }
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        contents.refusal = "was replaced by something that is not a file";
        return contents;
    }
    contents.device = info.st_dev;
    contents.inode = info.st_ino;
    contents.mode = info.st_mode & 07777;
    contents.group = info.st_gid;

    // Room for what the file says it holds (it may grow meanwhile), up to one byte past the
    // bound, so that an oversized file is told from one that just fits.
    const size_t most = limit + 1;
    std::string text;
    text.resize(std::min(most, static_cast<size_t>(info.st_size) + 1));
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() == most) break;
            text.resize(std::min(most, text.size() * 2));
        }
        ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            contents.refusal = because("cannot be read", errno);
            return contents;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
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

    // Only a file the user could change in place is replaced: the superuser passes any
    // access check, so the owner and the write permission are looked at as well.
    if (contents.refusal.empty()) {
        if (info.st_uid != ::geteuid())
            contents.refusal = "belongs to another user";
        else if (!(info.st_mode & S_IWUSR) || ::access(contents.target.c_str(), W_OK) != 0)
            contents.refusal = "is read-only";
    }
    return contents;
}

std::string replaceProfileFile(const FileContents& current, std::string_view contents,
                               const ByteWriter& writer) {
    if (!current.refusal.empty()) return current.refusal;
    std::filesystem::path folder = current.target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = current.target.filename().string();
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.valid()) return because("cannot be saved: its folder cannot be opened", errno);
    removeStaleTemporaries(directory.get(), name);

    std::string temporaryName;
    FileDescriptor file(createTemporary(directory.get(), name, temporaryName));
    if (!file.valid()) return because("cannot be saved: no file can be made in its folder", errno);
    TemporaryFile temporary(directory.get(), temporaryName);
    // Held until the rename: a temporary file without it is one a killed save left.
    ::flock(file.get(), LOCK_EX | LOCK_NB);

    // The new file keeps the old one's permissions and group; a new profile gets the usual
    // 0644 (less the umask).
    mode_t mode = static_cast<mode_t>(current.mode);
    if (!current.inode) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    } else if (::fchown(file.get(), static_cast<uid_t>(-1), static_cast<gid_t>(current.group)) !=
               0) {
        // Not a member of that group: the file takes the user's own.
    }
    if (::fchmod(file.get(), mode) != 0)
        return because("cannot be saved: its permissions cannot be kept", errno);
    if (!writer(file.get(), contents) || ::fsync(file.get()) != 0)
        return because("could not be written", errno);

    // The file must still be the one that was read, or still be missing.
    struct stat now {};
    bool there = ::fstatat(directory.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (current.inode ? !there || now.st_ino != current.inode || now.st_dev != current.device
                      : there)
        return "was changed by someone else while it was saved";
    if (::renameat(directory.get(), temporary.name().c_str(), directory.get(), name.c_str()) != 0)
        return because("could not be replaced", errno);
    temporary.release();
    // Make the rename itself durable.
    ::fsync(directory.get());
    return {};
}

} // namespace pm::prf
