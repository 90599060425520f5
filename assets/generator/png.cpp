/*
 * Encodes an RGBA pixel buffer as a PNG file: the rows are serialised, each after a filter byte,
 * compressed with zlib and placed after the eight-byte signature in IHDR, IDAT and IEND chunks.
 * Each chunk is its big-endian length, its four-letter type, its data and a CRC-32 of type and
 * data, and the finished bytes go to saveFile.
 */
#include "png.h"

#include "binary.h"

#include <zlib.h>

#include <stdexcept>

namespace gen {

namespace {

// PNG numbers are big-endian, unlike everything else we write.
void be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Most significant byte first, so 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    be32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length, which is why they are gathered in
    // body first.
    be32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst-case size, so compress2 has room; size then holds the real
    // packed length.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("cannot compress a picture");
    packed.resize(size);
    return packed;
}

} // namespace

void writeRgbaPng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> header;
    be32(header, static_cast<std::uint32_t>(width));
    be32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace

    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // the row's filter: none
        for (int x = 0; x < width; ++x) {
            // pixels must hold at least width times height entries, row after row.
            const Rgba& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)];
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }

    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", deflated(raw));
    chunk(file, "IEND", {});
    saveFile(path, file);
}

} // namespace gen
