// Choosing the back end that WinInitialize opens: the one set by setBackendFactory, else real
// windows (in the browser: the page's canvas).
#include "backend/backend.h"

#ifdef __EMSCRIPTEN__
#include "backend/web/web_backend.h"
#else
#include "backend/sdl/sdl_backend.h"
#endif

namespace pm {

namespace {
std::unique_ptr<Backend> (*chosenFactory)() = nullptr;
} // namespace

void setBackendFactory(std::unique_ptr<Backend> (*factory)()) { chosenFactory = factory; }

#ifdef __EMSCRIPTEN__
std::unique_ptr<Backend> createBackend() { return chosenFactory ? chosenFactory() : createWebBackend(); }
#else
std::unique_ptr<Backend> createBackend() { return chosenFactory ? chosenFactory() : createSdlBackend(); }
#endif

} // namespace pm
