// Bounded reads and atomic replacement of profile files, on POSIX file calls.
#include "prf/profile_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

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
    bool reset()
    {
        int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void release() { path_.clear(); }

private:
    std::string path_;
};

// The file a chain of symbolic links ends at, whether or not it exists yet: a link that names
// a missing file gets that file, and the link itself is never replaced by a plain file.
std::filesystem::path followLinks(const std::filesystem::path& path)
{
    constexpr int kMaxLinks = 40; // as the system allows; a loop of links ends here
    std::filesystem::path target = path;
    std::error_code error;
    for (int links = 0; links < kMaxLinks; links++) {
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            return target;
        std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return target;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

} // namespace

bool writeAllBytes(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

FileContents readProfileFile(const std::filesystem::path& path, size_t limit)
{
    FileContents contents;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        contents.exists = errno != ENOENT && errno != ENOTDIR;
        return contents;
    }
    contents.exists = true;
    if (!S_ISREG(info.st_mode))
        return contents;
    // Not blocking, and looked at again once open: a pipe put in the file's place after the
    // check above must not hold the reader for ever.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return contents;

    // Room for what the file says it holds (it may grow meanwhile), up to one byte past the
    // bound, so that an oversized file is told from one that just fits.
    const size_t most = limit + 1;
    std::string text;
    text.resize(std::min(most, static_cast<size_t>(info.st_size) + 1));
    size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() == most)
                break;
            text.resize(std::min(most, text.size() * 2));
        }
        ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return contents;
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    text.resize(filled);
    contents.readable = filled <= limit;
    if (!contents.readable) {
        // Oversized: keep the whole lines within the bound.
        text.resize(limit);
        size_t lastLine = text.rfind('\n');
        text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
    }
    contents.text = std::move(text);
    return contents;
}

bool replaceFileAtomically(const std::filesystem::path& requested, std::string_view contents,
                           const ByteWriter& writer)
{
    std::filesystem::path path = followLinks(requested);
    std::filesystem::path directory = path.parent_path();
    if (directory.empty())
        directory = ".";
    std::string pattern = (directory / ("." + path.filename().string() + ".XXXXXX")).string();

    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    FileDescriptor file(fd);
    TemporaryFile temporary(pattern);

    // The new file keeps the old one's permissions; a new profile gets the usual 0644 (umask).
    struct stat old {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(file.get(), mode) != 0)
        return false;
    if (!writer(file.get(), contents))
        return false;
    if (::fsync(file.get()) != 0)
        return false;
    if (!file.reset())
        return false;
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        return false;
    temporary.release();
    // Make the rename itself durable.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return true;
}

} // namespace pm::prf
