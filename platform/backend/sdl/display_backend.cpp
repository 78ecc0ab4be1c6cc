// The display back end of a desktop build: real windows through SDL.
#include "backend/sdl/sdl_backend.h"

namespace pm {

std::unique_ptr<Backend> createDisplayBackend() { return createSdlBackend(); }

} // namespace pm
