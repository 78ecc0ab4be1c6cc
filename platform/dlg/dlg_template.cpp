// Reading dialog templates from the resources into DialogSpec descriptions.
#include "dlg/dlg_template.h"

#include "res/resources.h"

#include <algorithm>

namespace pm {

namespace {

DialogItemSpec parseItem(const DLGITEMTEMPLATE& item) {
    DialogItemSpec desc;
    desc.className = item.className ? item.className : WC_STATIC;
    desc.id = item.id;
    if (item.text && item.textLength > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(item.text);
        if (item.textLength == 3 && bytes[0] == 0xFF) {
            const USHORT ref = static_cast<USHORT>(bytes[1] | (bytes[2] << 8));
            desc.resourceRef = ref;
            desc.text = "#" + std::to_string(ref);
        } else {
            // The text ends at its length or at an embedded NUL, whichever comes first.
            desc.text.assign(item.text, item.textLength);
            desc.text.resize(desc.text.find('\0') == std::string::npos ? desc.text.size()
                                                                       : desc.text.find('\0'));
        }
    }
    desc.style = item.style;
    desc.classStyle = item.classStyle;
    desc.x = item.x * kDialogUnitPixels;
    desc.y = item.y * kDialogUnitPixels;
    desc.cx = std::max<int>(0, item.cx) * kDialogUnitPixels;
    desc.cy = std::max<int>(0, item.cy) * kDialogUnitPixels;
    desc.frameFlags = item.frameFlags;
    if (item.presParams)
        desc.presParams.assign(item.presParams, item.presParams + item.presParamCount);
    return desc;
}

} // namespace

DialogSpec parseDialogTemplate(const DLGTEMPLATE& source) {
    DialogSpec desc;
    desc.codepage = source.codepage;
    desc.focusId = source.focusId;
    desc.frame = parseItem(source.frame);
    if (!source.frame.className) desc.frame.className = WC_FRAME;
    if (source.controls) {
        desc.controls.reserve(source.controlCount);
        for (USHORT i = 0; i < source.controlCount; ++i)
            desc.controls.push_back(parseItem(source.controls[i]));
    }
    return desc;
}

std::optional<DialogSpec> loadDialogTemplate(HMODULE resources, ULONG id) {
    (void)resources; // every resource lives in the program's own table
    const RESOURCE* found = findResource(RT_DIALOG, id);
    if (!found || !found->data) return std::nullopt;
    return parseDialogTemplate(*static_cast<const DLGTEMPLATE*>(found->data));
}

} // namespace pm
