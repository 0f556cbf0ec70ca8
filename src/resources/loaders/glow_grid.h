// Roughly where a model's skins have fullbright texels, so that their masks are drawn over few of its triangles.
#pragma once

#include "resources/alias.h"
#include "resources/pixels.h"

class GlowGrid {
public:
    // The picture is of palette indices.
    void Add(const PixelView& picture);

    // True when in doubt.
    bool Touches(std::span<const AliasCorner> corners) const;

private:
    static constexpr int CELLS = 32; // on each side

    std::array<std::array<bool, CELLS>, CELLS> glows{};
};
