// The display back end of a build that has no display of its own yet: the headless back end.
#include "backend/headless/headless_backend.h"

namespace pm {

std::unique_ptr<Backend> createDisplayBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace pm
