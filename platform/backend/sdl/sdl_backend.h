// The real-window back end: SDL2 windows, input and presentation, scaled for high-DPI screens.
#pragma once

#include "backend/backend.h"

#include <memory>

namespace pm {

// A back end on the user's display. Its open() fails with SDL's reason when there is none.
// ZARP2_SCALE=1..8 in the environment sets the high-DPI factor instead of the display's.
std::unique_ptr<Backend> createSdlBackend();

} // namespace pm
