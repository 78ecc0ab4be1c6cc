// Resources: how a program hands its menus, accelerator tables, dialog templates, bitmaps and
// icons to the platform. The program defines programResources once; the platform looks
// resources up in it by type and id, as if they had been bound into the executable.
#pragma once

#include "pmtypes.h"

#define RT_BITMAP 2     // data: the bytes of a BMP file
#define RT_MENU 4       // data: a MENUTEMPLATE
#define RT_DIALOG 5     // data: a DLGTEMPLATE
#define RT_ACCELTABLE 8 // data: an ACCELTABLE
#define RT_POINTER 1    // an icon; data: the bytes of a BMP file

struct RESOURCE {
    ULONG type; // RT_*
    ULONG id;
    const void* data;
    ULONG size; // bytes, for file data; 0 for structures
};

struct RESOURCETABLE {
    const RESOURCE* items;
    ULONG count;
};

// Defined by the program (its resources folder). The platform carries an empty default, so a
// program or test without resources links too.
extern const RESOURCETABLE programResources;
