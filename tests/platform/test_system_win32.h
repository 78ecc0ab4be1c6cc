// What the Windows tests of the profile service do to the file system, in Win32 calls kept out
// of the tests themselves (windows.h clashes with the platform's own names).
#pragma once

#include <filesystem>

namespace zarp2::test {

bool isReparsePoint(const std::filesystem::path& path);
// Makes `link` a symbolic link to `target`; false (see lastError()) where links cannot be made.
bool makeSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target,
                      bool toFolder);
unsigned long lastError();

// Holds a file open, shared with no one, as a save in progress holds its temporary file.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::filesystem::path& path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    bool held() const;

private:
    void* handle_;
};

// A named pipe of this process that waits for a client.
class PipeServer {
public:
    PipeServer();
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    bool serving() const;
    const std::filesystem::path& name() const { return name_; }
    bool aClientCame();

private:
    std::filesystem::path name_;
    void* handle_;
    void* event_;
    void* overlapped_ = nullptr;
    bool connected_ = false;
};

// Gives the file to the local system account; false (with the error) where this process may not.
bool giveToAnotherOwner(const std::filesystem::path& path, unsigned long& error);

} // namespace zarp2::test
