// A minimal PNG encoder for 8-bit RGB pictures: uncompressed deflate blocks,
// so it needs no library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 3 bytes, rows top to bottom

    RgbImage(int w, int h, uint32_t rgb);
    void set(int x, int y, uint32_t rgb);
};

// The PNG file bytes of an image.
std::vector<uint8_t> encodePng(const RgbImage& image);

// Writes the image as a PNG file; false when the file cannot be written.
bool writePng(const RgbImage& image, const std::string& path);

} // namespace qm
