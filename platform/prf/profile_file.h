// Reading a profile file within a size bound, deciding whether it is ours to replace, and
// replacing it atomically through a temporary file beside it. One file per system does it
// (profile_file_posix.cpp, profile_file_win32.cpp); this is all the rest of the layer sees.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Which file was read (device and inode; on Windows the volume and the file index), so
    // that a save notices a file put in its place. Zero where nothing was read.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0; // its permissions and group, which the new file keeps (POSIX)
    std::uint32_t group = 0;
};

// An open file of the system: a file descriptor, or on Windows a HANDLE's value.
using FileHandle = std::intptr_t;

// Follows a link only to a regular file; never blocks on a pipe or a device.
FileContents readProfileFile(const std::filesystem::path& path, size_t limit = kMaxProfileBytes);

// Writes bytes to an open file; answers false, with the system's error set (errno, or on
// Windows the last error), when not all were written. The default writes them all; tests put in
// a failing one.
using ByteWriter = std::function<bool(FileHandle file, std::string_view bytes)>;
bool writeAllBytes(FileHandle file, std::string_view bytes);

// Replaces the file that `current` read (or creates it where nothing was): a temporary file in
// the same folder, written, flushed to the disk and renamed over it, so that a link to it stays
// a link. Temporary files that an interrupted save left there are removed first. On failure the
// temporary file is removed, the old file stays as it was, and the answer says why; an empty
// answer means the file is replaced.
std::string replaceProfileFile(const FileContents& current, std::string_view contents,
                               const ByteWriter& writer = writeAllBytes);

} // namespace pm::prf
