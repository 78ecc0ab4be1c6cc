// Finding a resource of the program by type (RT_*) and id.
#pragma once

#include "pmres.h"

namespace pm {

// The resource, or null when the program has none of that type and id.
const RESOURCE* findResource(ULONG type, ULONG id);

} // namespace pm
