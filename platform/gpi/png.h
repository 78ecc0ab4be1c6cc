// Writing a framebuffer as a PNG file (screenshots, test evidence).
#pragma once

#include "framebuffer.h"

#include <string>

namespace pm {

// Writes an 8-bit RGB PNG; answers false when the file cannot be written.
bool writePng(const Framebuffer& framebuffer, const std::string& path);

} // namespace pm
