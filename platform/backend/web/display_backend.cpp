// The display back end of a browser build: the page's canvas.
#include "backend/web/web_backend.h"

namespace pm {

std::unique_ptr<Backend> createDisplayBackend() { return createWebBackend(); }

} // namespace pm
