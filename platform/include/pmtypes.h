// Basic types, handles and parameter-packing macros of the platform API.
#pragma once

#include <cstdint>

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef char CHAR;
typedef uint8_t BYTE;
typedef ULONG BOOL;
typedef void* PVOID;
typedef char* PSZ;
typedef const char* PCSZ;
typedef ULONG* PULONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque 32-bit numbers; 0 is the null handle.
typedef ULONG LHANDLE;
typedef LHANDLE HAB;      // anchor block
typedef LHANDLE HMQ;      // message queue
typedef LHANDLE HWND;     // window
typedef LHANDLE HPS;      // presentation space
typedef LHANDLE HBITMAP;  // bitmap
typedef LHANDLE HRGN;     // region
typedef LHANDLE HACCEL;   // accelerator table
typedef LHANDLE HMODULE;  // resource module (0: the program's own resources)
typedef LHANDLE HINI;     // open profile
typedef LHANDLE HPOINTER; // icon
typedef HWND* PHWND;

#define NULLHANDLE ((LHANDLE)0)

// Message parameters and results are pointer-sized, as window procedures pass them around freely.
typedef intptr_t MPARAM;
typedef intptr_t MRESULT;

typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#define MPVOID ((MPARAM)0)
#define MPFROMLONG(l) ((MPARAM)(ULONG)(l))
#define MPFROMSHORT(s) ((MPARAM)(USHORT)(s))
#define MPFROM2SHORT(lo, hi) ((MPARAM)(((ULONG)(USHORT)(lo)) | (((ULONG)(USHORT)(hi)) << 16)))
#define MPFROMHWND(h) ((MPARAM)(ULONG)(h))
#define LONGFROMMP(mp) ((ULONG)(mp))
#define SHORT1FROMMP(mp) ((USHORT)((ULONG)(mp)&0xFFFF))
#define SHORT2FROMMP(mp) ((USHORT)(((ULONG)(mp) >> 16) & 0xFFFF))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(mp))
#define MRFROMLONG(l) ((MRESULT)(ULONG)(l))
#define LONGFROMMR(mr) ((ULONG)(mr))

// Rectangles and points use the lower-left origin with y growing upwards.
// A rectangle covers xLeft..xRight-1 and yBottom..yTop-1.
struct POINTL {
    LONG x;
    LONG y;
};
typedef POINTL* PPOINTL;

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
typedef RECTL* PRECTL;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
};
typedef QMSG* PQMSG;
