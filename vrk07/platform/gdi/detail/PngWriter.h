// Writing 24-bit images as PNG files: every row filtered with "up" (the difference to the
// row above, which turns the long runs of a chart's background into zeros) and compressed
// with libdeflate at its fastest level. Measured against cairo's writer (zlib at its default
// level with adaptive filters) this writes an 800 x 600 chart several times faster in a
// file of about 1.3 times the size; bench/gdi/png_bench.cpp keeps the figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vrk::gdi {

// Encodes rows of 0x00RRGGBB words (stride in bytes) as a PNG file in memory: an RGB image
// of 8 bits a channel, without interlacing. False when the sizes are not those of an image.
bool EncodePng(const uint32_t* pixels, int width, int height, int stride,
               std::vector<unsigned char>& file);

// EncodePng, then the bytes to the file at path. False when either fails.
bool WritePng(const uint32_t* pixels, int width, int height, int stride, const std::string& path);

} // namespace vrk::gdi
