// The centre print and its layouts.
#include "client/hud/center_print.h"

#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "renderer/cvars.h"
#include "renderer/flat/font.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

// Keeps one message for the middle of the screen and draws it while its time lasts or an
// intermission is on. SCR_SetCenterMessage fills `center`, and SCR_UpdateCenterMessage, meant for
// once a frame, counts the time down and calls SCR_DrawCenterText. That takes the layout from a
// code at the start of the text, splits the text into lines and asks GlyphPosition where each
// character goes. SCR_DrawModalText shares the line splitting but neither the stored message nor
// the codes.
constexpr size_t MAX_LINE_LENGTH = 40;
constexpr int MAX_LOW_LINES = 4, HIGH_START_Y = 48; // a longer text starts higher
constexpr int LEFT_MARGIN = 20;

// Shares of the screen's height.
constexpr double START_SHARE = 0.35;
constexpr float LOWERING_SHARE = 0.4f;

cvar scr_centertime{"scr_centertime", "2"};
cvar scr_printspeed{"scr_printspeed", "8"};

// The letter after a leading '/'.
enum class Layout : char {
    Plain = 0,
    Typed = 'T',
    Downward = 'Y',
    Spaced = 'D',
    Left = 'A',
    LeftPlainFont = 'H',
    Placed = 'N', // at tenths of the screen, given by two digits
    Wrapped = 'O',
};

struct CenterPrint {
    FixedString<1023> text;
    double time_left = 0;
    double start_time = 0; // client time
} center;

struct Point {
    int x, y;
};

Layout LayoutOf(std::string_view text) {
    constexpr std::string_view LETTERS = "TYDAHNO";
    // A slash counts as a code only before one of these letters. Other texts that begin with one
    // are plain and shown whole. The letters must match the values of Layout, as the cast below
    // relies on it.
    const bool coded = text.size() >= 2 && text[0] == '/' && LETTERS.find(text[1]) != std::string_view::npos;
    return coded ? static_cast<Layout>(text[1]) : Layout::Plain;
}

// So many characters of every line are left out.
int CodeLength(Layout layout) {
    constexpr int SLASH_AND_LETTER = 2, DIGITS = 2;
    switch (layout) {
    case Layout::Plain: return 0;
    case Layout::Placed: return SLASH_AND_LETTER + DIGITS;
    default: return SLASH_AND_LETTER;
    }
}

int Share(int length, float fraction) {
    return static_cast<int>(static_cast<float>(length) * fraction);
}

int StartY() {
    return static_cast<int>(START_SHARE * video_info.height);
}

std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    // The extra 1 drops the newline. The last line may have none, and the minimum then keeps the
    // cut within the text.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

int CentredX(std::string_view line) {
    return (video_info.width - GLYPH_SIZE * static_cast<int>(line.size())) / 2;
}

Point GlyphPosition(Layout layout, Point line, int column) {
    const int across = GLYPH_SIZE * column, lower = Share(video_info.height, LOWERING_SHARE);
    switch (layout) {
    // Swapping x and y makes the line run down the screen instead of across.
    case Layout::Downward: return {line.y, line.x + across};
    case Layout::Spaced: return {2 * across + LEFT_MARGIN, line.y + lower};
    case Layout::Left:
    case Layout::LeftPlainFont: return {across + LEFT_MARGIN, line.y + lower};
    case Layout::Placed: {
        // Read from the stored message, because the digits stand after the code at its very start.
        // On a screen of 640 by 480, "/N37" gives 192 across, plus the column's own offset, and
        // 336 down.
        const std::string_view digits = center.text.view().substr(2);
        return {across + Share(video_info.width * (digits[0] - '0'), 0.1f),
                Share(video_info.height * (digits[1] - '0'), 0.1f)};
    }
    case Layout::Wrapped: {
        constexpr int FREE_COLUMNS = 16, ROW_HEIGHT = 12;
        // The lower limit of 1 keeps the division and remainder below defined on a narrow screen.
        // If 40 glyphs fit across, a row takes 24, so column 50 lands in row 2 at place 2.
        const int columns = std::max(video_info.width / GLYPH_SIZE - FREE_COLUMNS, 1);
        return {GLYPH_SIZE * (column % columns) + GLYPH_SIZE / 2, lower + ROW_HEIGHT * (column / columns)};
    }
    default: return {line.x + across, line.y};
    }
}

void SCR_DrawCenterText() {
    std::string_view text = center.text;
    const Layout layout = LayoutOf(text);
    const bool intermission = cl.intermission != Intermission::None;
    const double age = cl.time - center.start_time;
    const bool typed = intermission || layout == Layout::Typed;
    // At the default speed of 8, an age of 1.5 seconds allows 12 characters. Intermission texts
    // are typed out whatever their layout.
    const int allowed = typed ? Com_TruncateToInt(scr_printspeed.value * age) : INT_MAX;
    const bool fades = !intermission && centerfade.IsOn();
    // Fades in over the first second and out over the second one: an age of 0.25 gives 0.25, and
    // 1.5 gives 0.5.
    const Color color{.a = fades ? static_cast<float>(age < 1 ? age : 2 - age) : 1};
    const bool plain_font = layout == Layout::Spaced || layout == Layout::LeftPlainFont || layout == Layout::Wrapped;

    // Newlines are counted, so a text of five lines is the first to start at the higher position.
    int y = std::count(text.begin(), text.end(), '\n') >= MAX_LOW_LINES ? HIGH_START_Y : StartY();
    for (int shown = 0; !text.empty(); y += GLYPH_SIZE) {
        // A wrapped line is left whole, since GlyphPosition folds it into rows itself.
        const std::string_view line = TakeLine(text).substr(0, layout == Layout::Wrapped ? SIZE_MAX : MAX_LINE_LENGTH);
        for (int column = 0; column < std::ssize(line); column++) {
            if (column >= CodeLength(layout)) {
                const Point at = GlyphPosition(layout, {CentredX(line), y}, column);
                (plain_font ? Draw_GlyphPlain : Draw_Glyph)(at.x, at.y, line[static_cast<size_t>(column)], color);
            }
            // Tested after drawing, so the character at index `allowed` still appears. Characters
            // of the code count as well, though they are not drawn.
            if (shown++ == allowed)
                return;
        }
    }
}

} // namespace

void SCR_SetupCenterMessage() {
    Cvar_RegisterVariables({&scr_centertime, &scr_printspeed});
}

void SCR_SetCenterMessage(std::string_view text) {
    // The start is taken from the client's clock, which drives typing and fading, while the time
    // left runs down by the host's frame time.
    center = {text, scr_centertime.value, cl.time};
    if (print_center_to_console.IsOn())
        Con_Write("%s\n", std::string(text).c_str());
}

void SCR_ClearCenterMessage() {
    // The text itself stays, and an intermission would still draw it.
    center.time_left = 0;
}

void SCR_UpdateCenterMessage() {
    // The time also runs down while a menu or the console has the keys, so a message can expire
    // without being seen.
    center.time_left -= host_frame_seconds;
    if ((center.time_left > 0 || cl.intermission != Intermission::None) && key_dest == KEYDEST_GAME)
        SCR_DrawCenterText();
}

void SCR_DrawModalText(std::string_view text) {
    for (int y = StartY(); !text.empty(); y += GLYPH_SIZE) {
        const std::string_view line = TakeLine(text).substr(0, MAX_LINE_LENGTH);
        Draw_Text(CentredX(line), y, line);
    }
}
