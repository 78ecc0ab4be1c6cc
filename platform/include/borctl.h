// The custom control library: bevelled push button, shaded group frame, check box and radio
// button, registered under these class names and usable in dialog templates.
#pragma once

#include "pmtypes.h"

#define WC_BORBTN "BorBtn"
#define WC_BORSHADE "BorShade"
#define WC_BORCHECK "BorCheck"
#define WC_BORRADIO "BorRadio"

// The library's entry point (its ordinal 11). Program entry calls it once, after the main frame
// is shown; the controls are registered before that, so it has nothing left to do.
ULONG BorInitialize(void);
