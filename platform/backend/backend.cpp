// Choosing the back end that WinInitialize opens: the one set by setBackendFactory, else real
// windows.
#include "backend/backend.h"

#include "backend/sdl/sdl_backend.h"

namespace pm {

namespace {
std::unique_ptr<Backend> (*chosenFactory)() = nullptr;
} // namespace

void setBackendFactory(std::unique_ptr<Backend> (*factory)()) { chosenFactory = factory; }

std::unique_ptr<Backend> createBackend() { return chosenFactory ? chosenFactory() : createSdlBackend(); }

} // namespace pm
