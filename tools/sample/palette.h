// The game's 256 colours: sixteen ramps of sixteen shades.
#pragma once

#include "sample/paint.h"

namespace sample {

// In palette order. The engine swaps Verdigris and Wood for a player's top and bottom colours, takes blood from Blood
// and sparks from Amber, and draws Fire and Glyph at full brightness in the dark.
enum class Ramp {
    Grey,
    Verdigris,
    Slate,
    Teal,
    Blood,
    Sand,
    Wood,
    Brass,
    Copper,
    Violet,
    Moss,
    Granite,
    Night,
    Amber,
    Fire,
    Glyph,
};

const formats::Palette& GamePalette();

// A ramp's colour, from its darkest at `light` 0 to its lightest at 1. It glows in the two ramps that do.
Texel Shade(Ramp ramp, float light);

// The index of the ramp's shade that is nearest to `light`.
uint8_t ShadeIndex(Ramp ramp, float light);

// The nearest index: a glowing one for a texel that glows, the transparent one below half opacity.
uint8_t Quantize(Texel texel);
formats::IndexedImage Quantize(const Canvas& canvas);

// 64 rows that map each index to itself under less and less light; row 32 leaves it as it is.
Bytes ColorMap();

} // namespace sample
