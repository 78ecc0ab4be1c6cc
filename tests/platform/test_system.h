// What the platform's tests need of the system they run on, one file per system
// (test_system_posix.cpp, test_system_win32.cpp), so that the tests themselves are the same.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace zarp2::test {

// A new empty folder under the system's temporary folder, named after `stem`.
std::filesystem::path makeTemporaryFolder(const std::string& stem);

// A new empty file at `path` (in the test's own folder), open for writing and reading back, or
// null. Not std::tmpfile: Windows' makes its names from the clock in one folder for every process
// and frees a name before it opens the file, so two tests at once may be given the same name.
std::FILE* openScratchFile(const std::filesystem::path& path);

// The path as the platform's calls take it: UTF-8.
std::string utf8(const std::filesystem::path& path);

// Sets the system's error as a write to a full disk leaves it, and the words the system has
// for that error.
void setDiskFullError();
std::string diskFullText();

// Whether files carry POSIX permission bits (and so keep 0600 through a save).
bool filesHavePermissionBits();

// Why an interrupt (Ctrl+C) sent to this process would not reach a handler of its own, or empty
// when it would (on POSIX, SIGINT is ignored or handled by whoever started the tests).
std::string interruptUnavailable();
// Sends this process the interrupt that Ctrl+C sends (SIGINT; CTRL_C_EVENT), as the terminal
// or the console does.
void sendInterrupt();

} // namespace zarp2::test
