// The web back end: the browser page's one canvas is the screen, and the platform draws every
// window on it with its own title bar and border.
#pragma once

#include "backend/backend.h"

#include <memory>

namespace pm {

std::unique_ptr<Backend> createWebBackend();

} // namespace pm
