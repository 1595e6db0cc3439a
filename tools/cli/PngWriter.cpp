/*
 * Builds PNG files without a compression library. encodePng writes the signature, an IHDR chunk,
 * one IDAT chunk holding every scanline with filter 0 wrapped in stored deflate blocks, and an
 * IEND chunk. putChunk frames each chunk with its length and a CRC-32, and zlibStored adds the
 * zlib header and the Adler-32 trailer around the raw bytes. RgbImage keeps the pixels as packed
 * RGB triples that set() fills, ignoring coordinates outside the picture.
 */
#include "tools/cli/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace qm {

namespace {

// Reflected CRC-32 with polynomial 0xEDB88320, as PNG chunks need; the table is built once, on the
// first call. Because the value is inverted on entry and on exit, passing an earlier result as crc
// continues a running checksum.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(const std::vector<uint8_t>& data)
{
    // Adler-32: a starts at 1, b at 0, both reduced modulo 65521, and b goes in the high half of
    // the result.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so it starts at typeAt.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(out.data() + typeAt, data.size() + 4));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& raw)
{
    // zlib header: deflate with a 32 KB window, no preset dictionary, and check bits that make
    // 0x7801 a multiple of 31.
    std::vector<uint8_t> out { 0x78, 0x01 };
    size_t at = 0;
    // A do-while, so an empty input still gets one final stored block of length 0.
    do
    {
        // A stored block holds at most 65535 bytes: 100000 bytes become one block of 65535 and a
        // last one of 34465.
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        // Bit 0 marks the final block and the zero type bits mean stored; LEN then follows
        // little-endian, and NLEN, its ones' complement, follows after it.
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
        at += length;
    } while (at < raw.size());
    putBigEndian(out, adler32(raw));
    return out;
}

} // namespace

// Paints every pixel with rgb, given as 0xRRGGBB.
RgbImage::RgbImage(int w, int h, uint32_t rgb) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set(x, y, rgb);
}

void RgbImage::set(int x, int y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
}

std::vector<uint8_t> encodePng(const RgbImage& image)
{
    std::vector<uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    // The bytes after width and height are bit depth 8, colour type 2 (truecolour), and
    // compression, filter and interlace methods all 0.
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8-bit RGB, no interlace
    putChunk(png, "IHDR", header);

    std::vector<uint8_t> scanlines;
    const size_t rowBytes = static_cast<size_t>(image.width) * 3;
    scanlines.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y)
    {
        scanlines.push_back(0); // filter: none
        const auto row = image.pixels.begin() + static_cast<long>(y * rowBytes);
        scanlines.insert(scanlines.end(), row, row + static_cast<long>(rowBytes));
    }
    putChunk(png, "IDAT", zlibStored(scanlines));
    putChunk(png, "IEND", {});
    return png;
}

bool writePng(const RgbImage& image, const std::string& path)
{
    const std::vector<uint8_t> bytes = encodePng(image);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the write: false when the file could not be opened or the write
    // failed.
    return static_cast<bool>(file);
}

} // namespace qm
