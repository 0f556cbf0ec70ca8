// The pieces that the menus are drawn from.
#include "client/menu/drawing.h"

#include "core/host_state.h"
#include "core/numbers.h"
#include "core/text.h"
#include "renderer/flat/draw.h"
#include "renderer/models/player_skin.h"
#include "resources/picture.h"
#include "world/view.h"

namespace {

// Turns positions in the menus' column into screen positions and passes them on to the flat
// renderer. The glyph, text and picture functions shift x through ScreenX, and the boxes, fields,
// notices, sliders and cursors are built from those functions, so they must pass menu coordinates
// and not shift again. Only x is shifted; y goes through unchanged. The animated cursors pick
// their picture from the host's clocks and keep no state of their own.
enum Glyph { TEXT_CURSOR = 10, ROW_CURSOR = 12, SLIDER_LEFT = 128, SLIDER_TRACK, SLIDER_RIGHT, SLIDER_KNOB };

constexpr int TITLE_Y = 4, PLAQUE_X = 16, LARGE_CURSOR_X = 54;
constexpr int SLIDER_CELLS = 10;

// On a screen 640 pixels wide, (640 - 320) / 2 moves menu x 0 to screen x 160.
int ScreenX(int x) {
    return x + (video_info.width - MENU_WIDTH) / 2;
}

int TextWidth(std::string_view text) {
    return static_cast<int>(text.size()) * GLYPH_SIZE;
}

// A cursor is a pair of glyphs shown in turn.
int Blinking(Glyph first) {
    // Adding 0 or 1 picks the glyph, which changes every quarter second: at 1.3 seconds, 5.2
    // truncates to 5, which is odd, so the second glyph shows.
    constexpr int CHANGES_PER_SECOND = 4;
    return first + (Com_TruncateToInt(host_real_seconds * CHANGES_PER_SECOND) & 1);
}

// The pieces of one column from top to bottom. The first text line has a field of its own because
// the middle column uses a different picture there.
struct BoxColumn {
    const char *top, *first_line, *other_lines, *bottom;
};
constexpr BoxColumn BOX_LEFT{"gfx/box_tl.lmp", "gfx/box_ml.lmp", "gfx/box_ml.lmp", "gfx/box_bl.lmp"};
constexpr BoxColumn BOX_MIDDLE{"gfx/box_tm.lmp", "gfx/box_mm.lmp", "gfx/box_mm2.lmp", "gfx/box_bm.lmp"};
constexpr BoxColumn BOX_RIGHT{"gfx/box_tr.lmp", "gfx/box_mr.lmp", "gfx/box_mr.lmp", "gfx/box_br.lmp"};

void DrawBoxColumn(int x, int y, int lines, const BoxColumn& column) {
    Menu_DrawPicture(x, y, column.top);
    // Lines count from 1 because the top piece takes row 0; the bottom piece then goes in row
    // lines + 1.
    for (int line = 1; line <= lines; line++)
        Menu_DrawPicture(x, y + line * GLYPH_SIZE, line == 1 ? column.first_line : column.other_lines);
    Menu_DrawPicture(x, y + (lines + 1) * GLYPH_SIZE, column.bottom);
}

} // namespace

void Menu_DrawGlyph(int x, int y, int character, Color color) {
    Draw_Glyph(ScreenX(x), y, character, color);
}

void Menu_DrawText(int x, int y, std::string_view text) {
    Draw_Text(ScreenX(x), y, text);
}

void Menu_DrawAltText(int x, int y, std::string_view text, Color color) {
    Draw_AltText(ScreenX(x), y, text, color);
}

void Menu_DrawLabel(int right, int y, std::string_view text) {
    Menu_DrawAltText(right - TextWidth(text), y, text);
}

void Menu_DrawPicture(int x, int y, std::string_view path) {
    Draw_Image(ScreenX(x), y, Draw_CachePic(path));
}

int Menu_DrawCentered(int y, std::string_view path) {
    // A picture 200 pixels wide starts at (320 - 200) / 2 = 60.
    const int x = (MENU_WIDTH - Draw_CachePic(path).width) / 2;
    Menu_DrawPicture(x, y, path);
    return x;
}

int Menu_DrawTitle(std::string_view path) {
    return Menu_DrawCentered(TITLE_Y, path);
}

void Menu_DrawPlaqueAndTitle(std::string_view path) {
    Menu_DrawPicture(PLAQUE_X, TITLE_Y, "gfx/zplaque.lmp");
    Menu_DrawTitle(path);
}

void Menu_DrawPictureList(std::string_view title_path, std::string_view list_path, int row) {
    Menu_DrawPlaqueAndTitle(title_path);
    Menu_DrawPicture(MENU_LIST_LEFT, MENU_LIST_TOP, list_path);
    Menu_DrawLargeCursor(row);
}

void Menu_DrawRecoloredPicture(int x, int y, std::string_view path, int top, int bottom) {
    // Packs both colours into one number, top in the high four bits: top 4 and bottom 13 give 4 *
    // 16 + 13 = 77. A bottom above 15 would spill into top's bits.
    Draw_ImageRecolored(ScreenX(x), y, Draw_CachePic(path), R_PlayerTranslation(top << 4 | bottom));
}

void Menu_DrawLargeCursor(int row) {
    constexpr int FRAMES = 6, FRAMES_PER_SECOND = 10, ROW_HEIGHT = 20;
    // Six pictures take 0.6 seconds. At 1.25 seconds, 12 % 6 is 0, which shows menudot1 because
    // the file names count from 1.
    const unsigned frame = static_cast<unsigned>(Com_TruncateToInt(host_frame_clock * FRAMES_PER_SECOND)) % FRAMES;
    Menu_DrawPicture(LARGE_CURSOR_X, MENU_LIST_TOP + row * ROW_HEIGHT, Com_Format("gfx/menudot%u.lmp", frame + 1));
}

void Menu_DrawRowCursor(int x, int y) {
    Menu_DrawGlyph(x, y, Blinking(ROW_CURSOR));
}

void Menu_DrawTextBox(int x, int y, int width, int lines) {
    DrawBoxColumn(x, y, lines, BOX_LEFT);
    // A middle column is two characters wide, so an odd width is rounded up: width 5 draws three
    // columns, with room for six characters.
    for (x += GLYPH_SIZE; width > 0; width -= 2, x += 2 * GLYPH_SIZE)
        DrawBoxColumn(x, y, lines, BOX_MIDDLE);
    DrawBoxColumn(x, y, lines, BOX_RIGHT);
}

void Menu_DrawField(int x, int y, int width, std::string_view text, bool editing) {
    // The box starts one glyph up and to the left, so that the text itself lands at (x, y).
    Menu_DrawTextBox(x - GLYPH_SIZE, y - GLYPH_SIZE, width, 1);
    Menu_DrawText(x, y, text);
    if (editing)
        Menu_DrawGlyph(x + TextWidth(text), y, Blinking(TEXT_CURSOR));
}

void Menu_DrawNotice(int y, const MenuNotice& lines) {
    constexpr int LEFT = 56, COLUMNS = 24;
    Menu_DrawTextBox(LEFT, y, COLUMNS, static_cast<int>(lines.size()));
    // y moves down before each line is drawn, which puts the first line below the top border and
    // not on it.
    for (const char* line : lines)
        Menu_DrawText(LEFT + GLYPH_SIZE, y += GLYPH_SIZE, line);
}

void Menu_DrawSlider(int x, int y, float position, Color color) {
    Menu_DrawGlyph(x - GLYPH_SIZE, y, SLIDER_LEFT, color);
    for (int cell = 0; cell < SLIDER_CELLS; cell++)
        Menu_DrawGlyph(x + cell * GLYPH_SIZE, y, SLIDER_TRACK, color);
    Menu_DrawGlyph(x + SLIDER_CELLS * GLYPH_SIZE, y, SLIDER_RIGHT, color);
    // The knob fills a cell itself, so it travels nine cells and not ten: position 0.5 puts it
    // four and a half glyphs right of x.
    constexpr float TRAVEL = (SLIDER_CELLS - 1) * GLYPH_SIZE;
    Menu_DrawGlyph(x + static_cast<int>(Com_Clamp(position, 0.0f, 1.0f) * TRAVEL), y, SLIDER_KNOB, color);
}

void Menu_DrawOnOff(int x, int y, bool on) {
    Menu_DrawAltText(x, y, on ? "on" : "off", on ? Color{0, 1, 0} : Color{1, 0, 0});
}

std::string Menu_BuildSliderString(float max, float value) {
    std::string slider(SLIDER_CELLS, static_cast<char>(SLIDER_TRACK));
    slider.front() = static_cast<char>(SLIDER_LEFT);
    slider.back() = static_cast<char>(SLIDER_RIGHT);
    // Value 2 of max 8 gives 2 / 0.8 = 2.5, so the knob replaces character 2. A value equal to max
    // gives 10 and is clamped to 9, the last character. A max of 0 puts the knob first instead of
    // dividing by zero.
    const float cell = max != 0 ? value / (max / SLIDER_CELLS) : 0;
    slider[static_cast<size_t>(Com_Clamp<float>(cell, 0, SLIDER_CELLS - 1))] = static_cast<char>(SLIDER_KNOB);
    return slider;
}
