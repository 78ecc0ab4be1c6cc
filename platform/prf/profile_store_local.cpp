// Profile files on a local disk: the file is where it is kept, so a save has nothing to fetch
// or to hand on (a save reads the file as it is on disk, whoever changed it last).
#include "prf/profile_store.h"

namespace pm::prf {

KeptFileSave::KeptFileSave(const std::filesystem::path& file) : file_(file) {}

KeptFileSave::~KeptFileSave() = default;

} // namespace pm::prf
