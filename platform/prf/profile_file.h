// Reading a profile file within a size bound, and replacing it atomically through a temporary
// file beside it.
#pragma once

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
};

FileContents readProfileFile(const std::filesystem::path& path, size_t limit = kMaxProfileBytes);

// Writes bytes to an open file descriptor; answers false when not all were written. The
// default writes with write(2); tests put in a failing one.
using ByteWriter = std::function<bool(int fd, std::string_view bytes)>;
bool writeAllBytes(int fd, std::string_view bytes);

// Replaces the file's contents: a temporary file in the same directory, written, flushed to the
// disk and renamed over the file. On any failure the temporary file is removed and the old file
// stays as it was. A symbolic link is followed, so that the file it names is replaced.
bool replaceFileAtomically(const std::filesystem::path& path, std::string_view contents,
                           const ByteWriter& writer = writeAllBytes);

} // namespace pm::prf
