// The console font, and strings with colour codes.
#include "renderer/flat/font.h"

#include "core/error.h"
#include "renderer/cvars.h"
#include "renderer/flat/draw.h"
#include "resources/image.h"
#include "resources/palette.h"
#include "resources/texture.h"
#include "resources/wad.h"

namespace {

// Draws text as one textured quad for each visible character, out of a font texture of 16 by 16
// cells. The public functions differ mainly in the Pen that they build: font texture, glyph size,
// highlight and colour. PutText then goes through the string, letting TakeColorCode change the
// pen's colour and PutGlyph draw, and returns the final colour, which Draw_ConsoleLine passes on
// to its caller. Draw_LoadConsoleFont has to run first, because the pens take its textures.
constexpr int FONT_CELLS = 16; // along each side
constexpr int FONT_SIZE = FONT_CELLS * GLYPH_SIZE;
constexpr int HIGHLIGHT_BIT = 0x80;
constexpr int SCALE_UNIT = 5;
constexpr int MAX_MAGNIFICATION = 1024;

constexpr std::string_view COLOR_CODE = "&f", RESET_CODE = "&r";
constexpr size_t COLOR_CODE_LENGTH = 7;
constexpr size_t RESET_CODE_FOLLOWERS = 2; // with fewer characters after the code, the text ends at it

int char_texture = 0, char_texture_alt = 0;

struct Pen {
    int texture = char_texture;
    int size = GLYPH_SIZE;
    int highlight = 0;
    Color color;
};

int SelectedFont() {
    return gl_fontalt.IsOn() ? char_texture_alt : char_texture;
}

int LoadWadFont() {
    const ByteSpan lump = W_LumpData("conchars");
    // The font is 128 by 128, so 16384 bytes are needed; what follows them in the lump is left
    // out.
    if (lump.size() < FONT_SIZE * FONT_SIZE)
        Sys_Fatal("The lump conchars is smaller than %i by %i", FONT_SIZE, FONT_SIZE);
    Bytes pixels(lump.begin(), lump.begin() + FONT_SIZE * FONT_SIZE);
    std::replace(pixels.begin(), pixels.end(), uint8_t{0}, TRANSPARENT_PALETTE_INDEX);
    return GL_LoadTexture("charset", {FONT_SIZE, FONT_SIZE, pixels}, {.alpha = true});
}

void PutGlyph(float x, float y, int character, const Pen& pen) {
    constexpr float CELL = 1.0f / FONT_CELLS;
    const auto byte = static_cast<uint8_t>(character);
    if (byte == ' ' || y <= -GLYPH_SIZE)
        return;
    // For 'A', 65, this gives column 1 and row 4, so s = 0.0625 and t = 0.25; highlighted it is
    // 193, the same column in row 12.
    const int glyph = byte | pen.highlight;
    const int column = glyph % FONT_CELLS, row = glyph / FONT_CELLS;
    const float s = static_cast<float>(column) * CELL, t = static_cast<float>(row) * CELL;
    const auto size = static_cast<float>(pen.size);
    Draw_Quad(Draw_State2D(pen.texture, TexEnv::Modulate), {x, y, size, size}, {s, t, s + CELL, t + CELL}, pen.color);
}

// Takes a code off the front of the text, if one is there. A code that is cut short takes the whole text.
void TakeColorCode(std::string_view& text, Color& color) {
    if (text.starts_with(COLOR_CODE)) {
        // A digit from 0 to 9 becomes 0 to 1, so "&f900" and its two filler characters give pure
        // red.
        const auto channel = [&](size_t i) { return static_cast<float>(text[COLOR_CODE.size() + i] - '0') / 9; };
        if (text.size() >= COLOR_CODE_LENGTH)
            color = {channel(0), channel(1), channel(2)};
        text.remove_prefix(std::min(text.size(), COLOR_CODE_LENGTH));
    } else if (text.starts_with(RESET_CODE)) {
        color = {};
        text.remove_prefix(RESET_CODE.size());
        if (text.size() < RESET_CODE_FOLLOWERS)
            text = {};
    }
}

// Returns the colour that the text leaves.
Color PutText(int x, int y, std::string_view text, Pen pen) {
    for (auto left = static_cast<float>(x);; left += static_cast<float>(pen.size)) {
        TakeColorCode(text, pen.color);
        // Tested after the code is taken, so a code at the end of the text still counts in the
        // colour returned.
        if (text.empty())
            return pen.color;
        PutGlyph(left, static_cast<float>(y), text.front(), pen);
        text.remove_prefix(1);
    }
}

} // namespace

void Draw_LoadConsoleFont() {
    char_texture = GL_TextureFromImageFile("gfx/wad/conchars");
    char_texture_alt = GL_TextureFromImageFile("gfx/wad/concharsalt");
    if (char_texture == 0)
        char_texture = LoadWadFont();
    // Comes after the fallback above, so that the alternate font gets a texture that is settled.
    if (char_texture_alt == 0)
        char_texture_alt = char_texture;
}

void Draw_Glyph(int x, int y, int character, Color color) {
    PutGlyph(static_cast<float>(x), static_cast<float>(y), character, {.texture = SelectedFont(), .color = color});
}

void Draw_GlyphPlain(int x, int y, int character, Color color) {
    PutGlyph(static_cast<float>(x), static_cast<float>(y), character, {.color = color});
}

void Draw_Text(int x, int y, std::string_view text) {
    PutText(x, y, text, {});
}

void Draw_AltText(int x, int y, std::string_view text, Color color) {
    PutText(x, y, text, {.highlight = HIGHLIGHT_BIT, .color = color});
}

void Draw_TextScaled(int x, int y, std::string_view text, int scale, Color color) {
    // The division drops the remainder and the clamp keeps at least the normal size: scale 12
    // gives 2 and glyphs of 16 units, scale 3 gives 1 and 8.
    PutText(x, y, text, {.size = std::clamp(scale / SCALE_UNIT, 1, MAX_MAGNIFICATION) * GLYPH_SIZE, .color = color});
}

Color Draw_ConsoleLine(int x, int y, std::string_view line, Color color) {
    return PutText(x, y, line, {.texture = SelectedFont(), .color = color});
}
