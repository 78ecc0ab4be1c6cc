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

} // namespace pm
