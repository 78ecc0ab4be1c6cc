// Finding a resource of the program by type (RT_*) and id.
#pragma once

#include "pmres.h"

#include <optional>

namespace pm {

// The resource, or null when the program has none of that type and id.
const RESOURCE* findResource(ULONG type, ULONG id);

// "#1308" -> 1308; anything else -> nothing. A window text names a resource this way (a picture
// static's bitmap).
std::optional<USHORT> resourceIdFromText(const char* text);

} // namespace pm
