// Looking up the program's resources by type and id; an empty default table for programs
// that bring none.
#include "res/resources.h"

extern const RESOURCETABLE programResources;
__attribute__((weak)) extern const RESOURCETABLE programResources = {nullptr, 0};

namespace pm {

const RESOURCE* findResource(ULONG type, ULONG id) {
    for (ULONG i = 0; i < programResources.count; ++i) {
        const RESOURCE& r = programResources.items[i];
        if (r.type == type && r.id == id) return &r;
    }
    return nullptr;
}

std::optional<USHORT> resourceIdFromText(const char* text) {
    if (!text || text[0] != '#' || text[1] == '\0') return std::nullopt;
    unsigned long value = 0;
    for (const char* p = text + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<USHORT>(value);
}

} // namespace pm
