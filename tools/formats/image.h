// Pictures in memory, and the image files that hold them.
#pragma once

#include "core/bytes.h"

#include <array>

namespace formats {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr bool operator==(const Rgba&) const = default;
};

using Palette = std::array<Rgba, 256>;

// Rows run from top to bottom.
template <typename Pixel>
struct Image {
    int width = 0, height = 0;
    std::vector<Pixel> pixels;

    Image() = default;
    Image(int columns, int rows, Pixel fill = {})
        : width(columns), height(rows), pixels(static_cast<size_t>(columns * rows), fill) {}

    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    Pixel& At(int x, int y) { return pixels[y * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[y * width + x]; }
    // The pixel of the image repeated without end.
    const Pixel& Wrapped(int x, int y) const { return At((x % width + width) % width, (y % height + height) % height); }
};

using IndexedImage = Image<uint8_t>;
using RgbaImage = Image<Rgba>;

// The palette index that pictures, sprites and masked textures leave see-through.
constexpr uint8_t TRANSPARENT_INDEX = 255;

// The 768 bytes of "gfx/palette.lmp".
Bytes WritePalette(const Palette& palette);

// A ".lmp" picture, which is also the form of a WAD2 picture lump.
Bytes WriteLmp(const IndexedImage& image);

struct TgaOptions {
    bool alpha = true; // 32 bits a pixel, else 24
    bool run_length = false;
};

Bytes WriteTga(const RgbaImage& image, TgaOptions options = {});
Bytes WritePcx(const IndexedImage& image, const Palette& palette);
Bytes WritePng(const RgbaImage& image);
Bytes WriteJpeg(const RgbaImage& image, int quality = 90);

} // namespace formats
