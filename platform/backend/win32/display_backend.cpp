// The display back end of a Windows build: real Win32 windows.
#include "backend/win32/win32_backend.h"

namespace pm {

std::unique_ptr<Backend> createDisplayBackend() { return createWin32Backend(); }

} // namespace pm
