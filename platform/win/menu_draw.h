// Drawing the menu bar and a pull-down into a presentation space.
#pragma once

#include "win/menu.h"

namespace pm {

// The bar across its whole window rectangle, with the state's bar item highlighted.
void drawMenuBar(HPS hps, const RECTL& rect, const MenuState& state);
// A pull-down of the given size (its window), with one row highlighted (or none: -1).
void drawPullDown(HPS hps, LONG width, LONG height, const MenuItem& menu, int highlighted);

} // namespace pm
