// The game's one typeface, both as console glyphs and as lettering of any size.
#pragma once

#include "sample/palette.h"
#include "sample/pictures/shape.h"

namespace sample {

constexpr int GLYPH_SIZE = 8;

// The 16 by 16 glyphs of the console; the second half is the first in brass.
Canvas ConsoleFont();

// Writes in console glyphs, starting a new row at each line break.
void Print(Canvas& canvas, int x, int y, std::string_view text, Ramp ramp);

// Capitals `height` pixels high from 0, 0; lower-case letters become small capitals.
Shape Lettering(std::string_view text, float height);

// Moved sideways so that its middle is at `middle`, and down by `y`.
Shape Centered(const Shape& shape, float middle, float y);

} // namespace sample
