// The Win32 back end: real windows on Windows, scaled for the monitor's resolution.
#pragma once

#include "backend/backend.h"

#include <memory>

namespace pm {

// A back end on the Windows desktop. ZARP2_SCALE=1..8 in the environment sets the high-DPI
// factor instead of the monitor's.
std::unique_ptr<Backend> createWin32Backend();

} // namespace pm
