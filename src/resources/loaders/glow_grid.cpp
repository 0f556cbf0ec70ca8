// Roughly where a model's skins have fullbright texels.
#include "resources/loaders/glow_grid.h"

#include "resources/palette.h"

#include <algorithm>

// Keeps a coarse grid of cells over the skin and answers whether a triangle may touch a fullbright
// texel. Add only ever sets cells, so several pictures can be gathered in one grid before Touches
// is asked. Touches tests the rectangle around the corners, so it may say true for a glow that
// lies beside the triangle.
void GlowGrid::Add(const PixelView& picture) {
    // The filter spreads a texel over its neighbours.
    const auto first_cell = [](int texel, int size) { return std::max(texel - 1, 0) * CELLS / size; };
    // At a width of 64, texel 10 marks cells 4 to 6.
    const auto last_cell = [](int texel, int size) { return std::min((texel + 2) * CELLS / size, CELLS - 1); };
    for (int t = 0; t < picture.height; t++) {
        for (int s = 0; s < picture.width; s++) {
            if (picture.bytes[t * picture.width + s] < FIRST_FULLBRIGHT_INDEX)
                continue;
            for (int row = first_cell(t, picture.height); row <= last_cell(t, picture.height); row++)
                for (int column = first_cell(s, picture.width); column <= last_cell(s, picture.width); column++)
                    glows[row][column] = true;
        }
    }
}

bool GlowGrid::Touches(std::span<const AliasCorner> corners) const {
    // The range starts out inverted, so without corners the loops below do not run and the answer
    // is false.
    int left = CELLS, right = 0, top = CELLS, bottom = 0;
    for (const AliasCorner& corner : corners) {
        if (corner.s < 0 || corner.s >= 1 || corner.t < 0 || corner.t >= 1)
            return true; // the skin repeats there
        const int column = static_cast<int>(corner.s * CELLS), row = static_cast<int>(corner.t * CELLS);
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    }
    for (int row = top; row <= bottom; row++)
        for (int column = left; column <= right; column++)
            if (glows[row][column])
                return true;
    return false;
}
