// The control library's start: the classes it gives the window system.
#pragma once

namespace pm {

// Registers WC_STATIC, WC_BUTTON and the custom control library's classes.
void registerControlClasses();

} // namespace pm
