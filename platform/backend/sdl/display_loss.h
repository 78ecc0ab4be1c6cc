// Ending the program at once, with one line of explanation, when its X server goes away.
#pragma once

namespace pm::sdl {

// On X11, makes a lost connection to the display end the process straight away with one line on
// standard error and exit status 1. The X library's own handler calls exit(), whose exit
// handlers (the graphics drivers' among them) go on talking to the dead connection.
void endProcessWhenDisplayIsLost();

} // namespace pm::sdl
