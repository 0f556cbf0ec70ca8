// Builds the palette from its ramps and finds the nearest colours in it.
#include "sample/palette.h"

#include <limits>

namespace sample {

namespace {

// Spreads each ramp's four stops into shades to make one shared palette, and turns colours back
// into indices of it. IndexOf holds the layout, and both BuildPalette and ShadeIndex go through
// it, so they agree on reversed ramps. Quantize searches the finished palette instead, for colours
// that belong to no known ramp, and ColorMap uses that search to find darker and brighter versions
// of each entry.
constexpr int SHADES = 16;
constexpr int FIRST_GLOWING = static_cast<int>(Ramp::Fire) * SHADES;
constexpr int COLOR_MAP_ROWS = 64;

constexpr std::array<Color, 4> Stops(uint32_t darkest, uint32_t dark, uint32_t light, uint32_t lightest) {
    return {Rgb(darkest), Rgb(dark), Rgb(light), Rgb(lightest)};
}

// The rows must stay in the order of Ramp, since its value is the index here.
constexpr std::array RAMPS = {
    Stops(0x000000, 0x505052, 0xA4A4A6, 0xFAFAFA), // Grey
    Stops(0x06140F, 0x1F5C49, 0x4FA183, 0xB4E6CB), // Verdigris
    Stops(0x090C13, 0x343F52, 0x6B7C94, 0xBCCADB), // Slate
    Stops(0x051013, 0x20464D, 0x4C858A, 0xA5D0CE), // Teal
    Stops(0x1C0405, 0x7A1416, 0xB8302A, 0xF08A70), // Blood
    Stops(0x1A130C, 0x64503A, 0xAD9169, 0xF2DFB6), // Sand
    Stops(0x0E0805, 0x3E2818, 0x75502F, 0xB88C5C), // Wood
    Stops(0x181003, 0x6B4C14, 0xC09634, 0xFFF0A8), // Brass
    Stops(0x160805, 0x642C17, 0xB26238, 0xF8C096), // Copper
    Stops(0x0D0716, 0x3D2661, 0x7D57AD, 0xD3B8F0), // Violet
    Stops(0x080E06, 0x2A4219, 0x5B8031, 0xB2CF72), // Moss
    Stops(0x111316, 0x30353B, 0x565E66, 0x929BA0), // Granite
    Stops(0x030615, 0x14285C, 0x3565B0, 0x9CC6F5), // Night
    Stops(0x2A0E02, 0x9C4208, 0xF08C1C, 0xFFE070), // Amber
    Stops(0x520800, 0xD83A06, 0xFFA526, 0xFFF8D0), // Fire
    Stops(0x04303F, 0x0C8FAE, 0x46E0F2, 0xE6FFFF), // Glyph
};

// The last ramp gives up one shade to the transparent index.
int TopShade(Ramp ramp) {
    return ramp == Ramp::Glyph ? SHADES - 2 : SHADES - 1;
}

// The engine expects the player colours of the palette's second half to run from light to dark.
int IndexOf(Ramp ramp, int shade) {
    // Copper to Amber run backwards: Copper's darkest shade is at 8 * 16 + 15 = 143 and its
    // lightest at 128.
    const bool reversed = ramp >= Ramp::Copper && ramp < Ramp::Fire;
    return static_cast<int>(ramp) * SHADES + (reversed ? SHADES - 1 - shade : shade);
}

formats::Palette BuildPalette() {
    formats::Palette palette;
    for (size_t row = 0; row < RAMPS.size(); row++) {
        const auto ramp = static_cast<Ramp>(row);
        // Dividing by the ramp's own top shade brings even the shorter Glyph ramp to its lightest
        // stop.
        for (int shade = 0; shade <= TopShade(ramp); shade++)
            palette[IndexOf(ramp, shade)] = ToRgba(Shade(ramp, static_cast<float>(shade) / TopShade(ramp)));
    }
    return palette;
}

} // namespace

const formats::Palette& GamePalette() {
    // Built on the first call and kept, so references and pointers to it stay valid while the
    // program runs.
    static const formats::Palette palette = BuildPalette();
    return palette;
}

Texel Shade(Ramp ramp, float light) {
    return {Gradient(RAMPS[static_cast<size_t>(ramp)], light), 1, ramp >= Ramp::Fire};
}

uint8_t ShadeIndex(Ramp ramp, float light) {
    // Light outside 0 to 1 is clamped, so callers may pass more than 1. Glyph at 0.5 gives shade 7
    // and index 247.
    return static_cast<uint8_t>(IndexOf(ramp, static_cast<int>(std::lround(Saturate(light) * TopShade(ramp)))));
}

uint8_t Quantize(Texel texel) {
    if (texel.alpha < 0.5f)
        return formats::TRANSPARENT_INDEX;

    const formats::Rgba* palette = GamePalette().data();
    const formats::Rgba wanted = ToRgba(texel);
    // The two ranges do not overlap, so a plain texel never gets a glowing index, however close
    // its colour.
    const int first = texel.glows ? FIRST_GLOWING : 0, end = texel.glows ? formats::TRANSPARENT_INDEX : FIRST_GLOWING;
    int best = first, best_error = std::numeric_limits<int>::max();
    for (int index = first; index < end; index++) {
        // A shift of 10 in all three channels costs 300, while 17 in red alone costs 289 + 2 * 289
        // = 867, though the plain squared distances are close.
        const int r = palette[index].r - wanted.r, g = palette[index].g - wanted.g, b = palette[index].b - wanted.b;
        // A change of hue shows more than a change of brightness.
        const int error = r * r + g * g + b * b + 2 * ((r - g) * (r - g) + (b - g) * (b - g));
        // Of equally good entries the lowest index wins.
        if (error < best_error) {
            best = index;
            best_error = error;
        }
    }
    return static_cast<uint8_t>(best);
}

formats::IndexedImage Quantize(const Canvas& canvas) {
    formats::IndexedImage image(canvas.width, canvas.height);
    for (size_t i = 0; i < image.pixels.size(); i++)
        image.pixels[i] = Quantize(canvas.pixels[i]);
    return image;
}

Bytes ColorMap() {
    Bytes map;
    for (int row = 0; row < COLOR_MAP_ROWS; row++) {
        // The light falls from 2 at row 0 through 1 at row 32 to about 0.03 at row 63.
        const float light = 2 - 2.0f * row / COLOR_MAP_ROWS;
        for (int index = 0; index < std::ssize(GamePalette()); index++) {
            const formats::Rgba entry = GamePalette()[index];
            // Bright rows can exceed 1 here; the conversion inside Quantize clamps them, so 200
            // doubled ends as 255.
            const Color lit = Color{entry.r * light, entry.g * light, entry.b * light} / 255;
            // Glowing and transparent indices keep themselves in every row. The others become
            // opaque texels that do not glow, so their search stays below FIRST_GLOWING.
            map.push_back(index >= FIRST_GLOWING ? static_cast<uint8_t>(index) : Quantize(lit));
        }
    }
    return map;
}

} // namespace sample
