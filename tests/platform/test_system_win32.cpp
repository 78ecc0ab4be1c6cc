// The tests' system helpers on Windows.
#include "test_system.h"

#include <windows.h>

namespace zarp2::test {

std::FILE* openScratchFile(const std::filesystem::path& path) {
    return ::_wfopen(path.c_str(), L"w+b");
}

void setDiskFullError() { ::SetLastError(ERROR_DISK_FULL); }

// As the profile layer reports a system error: one line, without the closing full stop.
std::string diskFullText() {
    wchar_t* text = nullptr;
    DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_DISK_FULL, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length && text ? std::wstring(text, length) : std::wstring();
    if (text) ::LocalFree(text);
    for (wchar_t& c : message)
        if (c == L'\r' || c == L'\n') c = L' ';
    while (!message.empty() && (message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return utf8(std::filesystem::path(message));
}

bool filesHavePermissionBits() { return false; }

// A console delivers Ctrl+C by starting a thread of the process at the system's CtrlRoutine,
// which calls the handlers; the tests, which may run without a console (under CTest they do),
// start that thread themselves.
static LPTHREAD_START_ROUTINE ctrlRoutine() {
    for (const wchar_t* library : {L"kernelbase.dll", L"kernel32.dll"})
        if (HMODULE module = ::GetModuleHandleW(library))
            if (FARPROC routine = ::GetProcAddress(module, "CtrlRoutine"))
                return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine));
    return nullptr;
}

std::string interruptUnavailable() {
    return ctrlRoutine() ? std::string() : "the system has no CtrlRoutine to deliver Ctrl+C with";
}

void sendInterrupt() {
    HANDLE thread = ::CreateThread(nullptr, 0, ctrlRoutine(),
                                   reinterpret_cast<void*>(ULONG_PTR(CTRL_C_EVENT)), 0, nullptr);
    if (thread) {
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
    }
}

} // namespace zarp2::test

// The Win32 calls of the profile service's Windows tests.
#include "test_system_win32.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace zarp2::test {

bool isReparsePoint(const std::filesystem::path& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeSymbolicLink(const std::filesystem::path& link, const std::filesystem::path& target,
                      bool toFolder) {
    DWORD flags = (toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                  SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    return ::CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && isReparsePoint(link);
}

unsigned long lastError() { return ::GetLastError(); }

ExclusiveHold::ExclusiveHold(const std::filesystem::path& path)
    : handle_(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}

ExclusiveHold::~ExclusiveHold() {
    if (held()) ::CloseHandle(handle_);
}

bool ExclusiveHold::held() const { return handle_ != INVALID_HANDLE_VALUE; }

PipeServer::PipeServer()
    : name_(L"\\\\.\\pipe\\zarp2-test-" + std::to_wstring(::GetCurrentProcessId())),
      handle_(::CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE, 1, 512, 512, 0, nullptr)),
      event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!serving()) return;
    OVERLAPPED* waiting = new OVERLAPPED{};
    waiting->hEvent = event_;
    // Connected at once (a client was quicker than this call), or waiting for one.
    connected_ = ::ConnectNamedPipe(handle_, waiting) || ::GetLastError() == ERROR_PIPE_CONNECTED;
    overlapped_ = waiting;
}

PipeServer::~PipeServer() {
    if (serving()) {
        ::CancelIoEx(handle_, static_cast<OVERLAPPED*>(overlapped_));
        DWORD ignored = 0;
        ::GetOverlappedResult(handle_, static_cast<OVERLAPPED*>(overlapped_), &ignored, TRUE);
        ::CloseHandle(handle_);
    }
    delete static_cast<OVERLAPPED*>(overlapped_);
    if (event_) ::CloseHandle(event_);
}

bool PipeServer::serving() const { return handle_ != INVALID_HANDLE_VALUE && event_; }

bool PipeServer::aClientCame() {
    return connected_ || ::WaitForSingleObject(event_, 0) == WAIT_OBJECT_0;
}

bool giveToAnotherOwner(const std::filesystem::path& path, unsigned long& error) {
    PSID system = nullptr;
    if (!::ConvertStringSidToSidW(L"S-1-5-18", &system)) {
        error = ::GetLastError();
        return false;
    }
    std::wstring name = path.native();
    error = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, system,
                                    nullptr, nullptr, nullptr);
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    bool given =
        error == ERROR_SUCCESS &&
        ::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS &&
        owner && ::EqualSid(owner, system);
    if (descriptor) ::LocalFree(descriptor);
    ::LocalFree(system);
    return given;
}

} // namespace zarp2::test
