// Dialog templates turned into plain, validated descriptions before any window is created.
#pragma once

#include "pmwin.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// Pixels per dialog unit, horizontally and vertically.
inline constexpr int kDialogUnitPixels = 2;

struct DialogItemSpec {
    std::string className;
    USHORT id = 0;
    // The window text. A picture static's three-byte resource reference (0xFF and a 16-bit
    // little-endian id) is turned into the text "#<id>", which the static understands and which
    // survives being passed around as a NUL-terminated string.
    std::string text;
    std::optional<USHORT> resourceRef;
    ULONG style = 0;      // WS_* bits
    ULONG classStyle = 0; // class-specific bits (low 16 bits)
    // Position (lower-left corner, y upwards) and size in pixels.
    int x = 0, y = 0, cx = 0, cy = 0;
    ULONG frameFlags = 0;
    std::vector<PRESPARAM> presParams;

    // The one style word a window is created with: WS_* bits above, class bits below.
    ULONG windowStyle() const { return (style & 0xFFFF0000u) | (classStyle & 0xFFFFu); }
};

struct DialogSpec {
    USHORT codepage = 0;
    USHORT focusId = 0;
    DialogItemSpec frame;
    std::vector<DialogItemSpec> controls; // in template order
};

// Parses one template. Missing texts read as empty, negative sizes as 0; a null class name
// reads as a static.
DialogSpec parseDialogTemplate(const DLGTEMPLATE& source);

// The template with that id from the program's resources (resources is NULLHANDLE for the
// program's own), or nothing when there is none.
std::optional<DialogSpec> loadDialogTemplate(HMODULE resources, ULONG id);

} // namespace pm
