// The X library's error handling: ending at once when the X server goes away, and ignoring
// the one harmless error of SDL's event-loop wake-ups.
#pragma once

namespace pm::sdl {

// On X11, makes a lost connection to the display end the process straight away with one line on
// standard error and exit status 1. The X library's own handler calls exit(), whose exit
// handlers (the graphics drivers' among them) go on talking to the dead connection.
void endProcessWhenDisplayIsLost();

// On X11, keeps SDL's wake-up message to a window destroyed meanwhile (BadWindow on
// X_SendEvent) from ending the process; every other X error goes to the handler set before.
// Sets the handler at the first call only, which comes before SDL starts: SDL's own handler,
// set over it then, hands errors on to it, and SDL puts it back at its end.
void ignoreWakeUpsOfDestroyedWindows();

} // namespace pm::sdl
