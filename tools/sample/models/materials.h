// The one skin that all models share: a tile for each material.
#pragma once

#include "formats/alias_model.h"
#include "sample/palette.h"

namespace sample {

// Shirt and Trousers take a player's colours.
enum class Material {
    Brass,
    Copper,
    Iron,
    Steel,
    Stone,
    Teal,
    Ivory,
    Leather,
    Shirt,
    Trousers,
    Red,
    Leaf,
    Glyph,
    Fire
};

constexpr int SKIN_SIZE = 256;

struct Tint {
    Ramp ramp = Ramp::Grey;
    float light = 0;
};

// A tile runs from shadow to highlight as `lit` goes from 0 to 1, so a mesh carries its own sheen wherever it stands.
// `along` runs from one end of a part to the other.
formats::SkinPoint SkinPointOf(Material material, float lit, float along);

Tint SkinTint(int s, int t);
const formats::IndexedImage& Skin();

} // namespace sample
