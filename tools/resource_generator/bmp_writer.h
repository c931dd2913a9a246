// Writes a canvas as the plainest BMP the program reads: 24 bits, uncompressed,
// bottom-up, with the 40-byte info header.
#pragma once

#include <string>

#include "canvas.h"

// False when the file cannot be written.
bool writeBmp24(const std::string& path, const Canvas& canvas);
