// Writes a canvas as the plainest BMP the program reads: 24 bits, uncompressed,
// bottom-up, with the 40-byte info header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

// False when the file cannot be written.
bool writeBmp24(const std::string& path, const Canvas& canvas);

// Appends a field in little-endian order, as BMP and ICO files both store them.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value);
void put32(std::vector<std::uint8_t>& out, std::uint32_t value);
