// Pictures in memory. Rows run from top to bottom.
#pragma once

#include "core/bytes.h"

#include <algorithm>

struct Texel {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Texel&) const = default;
};

constexpr uint8_t OPAQUE_ALPHA = 255;

enum class PixelFormat { Indexed = 1, Rgba = 4 }; // the values are bytes a pixel

// Pixels that someone else owns.
struct PixelView {
    int width = 0, height = 0;
    ByteSpan bytes;
    PixelFormat format = PixelFormat::Indexed;
};

struct TexelImage {
    int width = 0, height = 0;
    std::vector<Texel> texels;

    TexelImage() = default;
    TexelImage(int columns, int rows) : width(columns), height(rows), texels(static_cast<size_t>(columns * rows)) {}

    std::span<Texel> Row(int y) { return {texels.data() + y * width, static_cast<size_t>(width)}; }
    std::span<const Texel> Row(int y) const { return {texels.data() + y * width, static_cast<size_t>(width)}; }

    bool HasAlpha() const {
        return std::any_of(texels.begin(), texels.end(), [](Texel texel) { return texel.a != OPAQUE_ALPHA; });
    }

    PixelView View() const {
        const ByteSpan bytes(reinterpret_cast<const uint8_t*>(texels.data()), texels.size() * sizeof(Texel));
        return {width, height, bytes, PixelFormat::Rgba};
    }
};

// Raises DamagedData unless a picture of this size is neither empty nor absurdly large.
void Image_RequireSize(int64_t width, int64_t height);

// A copy in RGBA; palette indices go through vid_palette_rgba.
TexelImage Image_ToRGBA(const PixelView& pixels);

// Bilinear scaling to any size.
TexelImage GL_ResampleImage(const TexelImage& source, int width, int height);

// The next mip level: each side that is longer than 1 is halved.
TexelImage GL_BoxDownsample(const TexelImage& source);
