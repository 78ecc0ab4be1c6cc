// The colours that named, system and direct colour values stand for.
#include "paint_target.h"
#include "pmgpi.h"

namespace pm {

uint32_t colorToRgb(LONG color) {
    if ((static_cast<ULONG>(color) & 0xFF000000u) == RGB_FLAG)
        return static_cast<ULONG>(color) & 0x00FFFFFFu;
    // The classic 16-colour table, in the order of the CLR_* indices.
    static constexpr uint32_t named[16] = {
        0xFFFFFF, // CLR_BACKGROUND
        0x0000FF, // CLR_BLUE
        0xFF0000, // CLR_RED
        0xFF00FF, // CLR_PINK
        0x00FF00, // CLR_GREEN
        0x00FFFF, // CLR_CYAN
        0xFFFF00, // CLR_YELLOW
        0x000000, // CLR_NEUTRAL
        0x808080, // CLR_DARKGRAY
        0x000080, // CLR_DARKBLUE
        0x800000, // CLR_DARKRED
        0x800080, // CLR_DARKPINK
        0x008000, // CLR_DARKGREEN
        0x008080, // CLR_DARKCYAN
        0x808000, // CLR_BROWN
        0xC0C0C0, // CLR_PALEGRAY
    };
    if (color >= 0 && color < 16) return named[color];
    switch (color) {
    case CLR_WHITE:
        return 0xFFFFFF;
    case CLR_BLACK:
        return 0x000000;
    case CLR_DEFAULT:
        return 0x000000;
    case SYSCLR_WINDOW:
        return 0xFFFFFF;
    case SYSCLR_WINDOWTEXT:
        return 0x000000;
    case SYSCLR_BUTTONMIDDLE:
        return 0xC0C0C0;
    case SYSCLR_BUTTONLIGHT:
        return 0xFFFFFF;
    case SYSCLR_BUTTONDARK:
        return 0x808080;
    case SYSCLR_DIALOGBACKGROUND:
        return 0xC0C0C0;
    case SYSCLR_MENU:
        return 0xC0C0C0;
    case SYSCLR_MENUTEXT:
        return 0x000000;
    case SYSCLR_MENUHILITE:
        return 0xFFFFFF;
    case SYSCLR_MENUHILITEBGND:
        return 0x000080;
    case SYSCLR_ACTIVETITLE:
        return 0x000080;
    case SYSCLR_ACTIVETITLETEXT:
        return 0xFFFFFF;
    case SYSCLR_INACTIVETITLE:
        return 0x808080;
    case SYSCLR_DISABLEDTEXT:
        return 0x808080;
    default:
        return 0x000000;
    }
}

} // namespace pm
