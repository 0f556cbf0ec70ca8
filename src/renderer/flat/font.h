// Text on the screen. In a string, "&fRGB" and two more characters set the colour to digit / 9 for each channel, and
// "&r" returns to white.
#pragma once

#include "platform/batch.h"

#include <string_view>

constexpr int GLYPH_SIZE = 8;

void Draw_LoadConsoleFont();

// One glyph, by the low byte of `character`. Draw_Glyph uses the alternate font while gl_fontalt is set.
void Draw_Glyph(int x, int y, int character, Color color = {});
void Draw_GlyphPlain(int x, int y, int character, Color color = {});

void Draw_Text(int x, int y, std::string_view text);

// In the highlighted half of the font.
void Draw_AltText(int x, int y, std::string_view text, Color color = {});

// With glyphs of scale / 5 times their size, and never smaller.
void Draw_TextScaled(int x, int y, std::string_view text, int scale, Color color = {});

// One line of the console, with Draw_Glyph's font. `color` is the colour at its start; returns that at its end.
Color Draw_ConsoleLine(int x, int y, std::string_view line, Color color = {});
