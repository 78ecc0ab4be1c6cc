// Reading a profile file within a size bound, deciding whether it is ours to replace, and
// replacing it atomically through a temporary file beside it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pm::prf {

// Larger files are read only this far.
constexpr size_t kMaxProfileBytes = 1 << 20;

struct FileContents {
    bool exists = false;   // something is there (a file, or a thing that is no file)
    bool readable = false; // it was read, wholly and within the bound
    std::string text;      // what was read; within the bound, whole lines only
    // The file a save replaces: the path itself, or the file at the end of its links.
    std::filesystem::path target;
    // Why the file may not be replaced ("is read-only", "is a named pipe", ...); empty when
    // it may be, or when nothing is there and a save may create it.
    std::string refusal;
    dev_t device = 0; // which file was read, so that a save notices a file put in its place
    ino_t inode = 0;
    mode_t mode = 0;  // its permissions and group, which the new file keeps
    gid_t group = 0;
};

// Follows a link only to a regular file; never blocks on a pipe or a device.
FileContents readProfileFile(const std::filesystem::path& path, size_t limit = kMaxProfileBytes);

// Writes bytes to an open file descriptor; answers false, with errno set, when not all were
// written. The default writes with write(2); tests put in a failing one.
using ByteWriter = std::function<bool(int fd, std::string_view bytes)>;
bool writeAllBytes(int fd, std::string_view bytes);

// Replaces the file that `current` read (or creates it where nothing was): a temporary file in
// the same folder, written, flushed to the disk and renamed over it, so that a link to it stays
// a link. Temporary files that an interrupted save left there are removed first. On failure the
// temporary file is removed, the old file stays as it was, and the answer says why; an empty
// answer means the file is replaced.
std::string replaceProfileFile(const FileContents& current, std::string_view contents,
                               const ByteWriter& writer = writeAllBytes);

} // namespace pm::prf
