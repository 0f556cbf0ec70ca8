// Draws the console, its edit line, the recent lines and the chat line.
#include "client/hud/console_panel.h"

#include "client/controls/edit_line.h"
#include "client/menu/menu.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "renderer/flat/draw.h"
#include "renderer/flat/font.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

// Draws the console text, its edit line, the newest lines and the chat line, and registers the
// commands that choose where typed keys go. The link between the two halves is key_dest: the
// commands set it, and the drawing code reads it to decide whether an edit line or a chat line is
// on view. The text itself is kept elsewhere, in con, chat_line and the view from
// Key_CurrentEditLine, so nothing is stored here between frames.
constexpr int MARGIN = GLYPH_SIZE;
constexpr int GLYPH_CURSOR_OFF = 10, GLYPH_CURSOR = 11, GLYPH_INSERT_CURSOR = 141;
constexpr int SCROLL_MARK_ROWS = 2, SCROLL_MARK_SPACING = 4;

// Half a second makes one blink, dark first and then lit: 10.1 s gives 20.2, whose fraction .2 is
// dark, and 10.3 s gives 20.6, which is lit.
bool IsCursorLit() {
    constexpr double BLINKS_A_SECOND = 2;
    return std::fmod(host_real_seconds * BLINKS_A_SECOND, 1) >= 0.5;
}

// Without colour codes: what is being typed is shown as it is.
void DrawGlyphs(int x, int y, std::string_view text) {
    for (char character : text) {
        Draw_Glyph(x, y, character);
        x += GLYPH_SIZE;
    }
}

void Con_DrawEditLine(int y) {
    if (key_dest != KEYDEST_CONSOLE && !con_forced_up)
        return;
    const EditLineView line = Key_CurrentEditLine();
    // The extra space gives a cursor at the end of the text a character to replace; without it the
    // write below would hit the string's terminator.
    std::string text = std::string(line.text) + ' ';
    if (IsCursorLit())
        text[line.cursor] = static_cast<char>(line.insert ? GLYPH_INSERT_CURSOR : GLYPH_CURSOR);
    const auto width = static_cast<size_t>(con.line_width);
    // Scrolls so that the cursor stays in the last column once the text is too long: with width 38
    // and cursor 40 the view starts at 3, and the cursor lands in column 37.
    DrawGlyphs(MARGIN, y, std::string_view(text).substr(line.cursor >= width ? line.cursor - width + 1 : 0, width));
}

void DrawChatLine(int y) {
    // The destination is tested first, because messagemode3 also sets the team flag and would
    // otherwise show "say_team:".
    const std::string prompt = key_dest == KEYDEST_CHATCONSOLE ? "] " : chat_line.team ? "say_team:" : "say:";
    const auto cursor = static_cast<char>(IsCursorLit() ? GLYPH_CURSOR : GLYPH_CURSOR_OFF);
    DrawGlyphs(MARGIN, y, prompt + ' ' + chat_line.text + cursor);
}

void OpenChatLine(KeyDestination destination, bool team) {
    key_dest = destination;
    chat_line.team = team;
}

} // namespace

void Con_RegisterKeyCommands() {
    Cmd_AddCommands({
        {"toggleconsole", Con_ToggleCommand},
        {"messagemode", [] { OpenChatLine(KEYDEST_CHAT, false); }},
        {"messagemode2", [] { OpenChatLine(KEYDEST_CHAT, true); }},
        {"messagemode3", [] { OpenChatLine(KEYDEST_CHATCONSOLE, true); }},
    });
}

void Con_ToggleCommand() {
    if (key_dest != KEYDEST_CONSOLE) {
        key_dest = KEYDEST_CONSOLE;
    } else if (CL_IsConnected()) {
        // Only a connected client has a game to go back to; otherwise closing the console leads to
        // the main menu.
        key_dest = KEYDEST_GAME;
        Key_ClearEditLine();
    } else {
        Menu_OpenMain();
    }
    SCR_LeaveLoadingScreen();
}

void Con_DrawPanel(int height) {
    if (height <= 0)
        return;
    Draw_ConsoleBackdrop(height);

    const int edit_line_y = height - 2 * GLYPH_SIZE;
    // While scrolled back, two rows fewer are drawn: one stays blank and the other holds the '^'
    // marks, just above the edit line.
    const int last = con.backscroll != 0 ? con.current_line - SCROLL_MARK_ROWS : con.current_line;
    // The odd pixels go to the top, so that the rows end exactly at the edit line. With 8-pixel
    // glyphs and height 100, the edit line is at 84 and ten rows start at y = 4.
    int y = height % GLYPH_SIZE;
    Color color;
    for (int line = con.current_line - edit_line_y / GLYPH_SIZE + 1; line <= last; line++, y += GLYPH_SIZE)
        color = Draw_ConsoleLine(MARGIN, y, con.Line(std::max(line - con.backscroll, 0)), color);
    if (con.backscroll != 0)
        for (int column = 0; column < con.line_width; column += SCROLL_MARK_SPACING)
            Draw_Glyph(MARGIN + column * GLYPH_SIZE, y + GLYPH_SIZE, '^');
    Con_DrawEditLine(edit_line_y);
}

void Con_DrawRecentLines() {
    int y = 0;
    Color color;
    for (int line = std::max(con.current_line - CON_NOTIFY_LINES + 1, 0); line <= con.current_line; line++) {
        // A skipped line does not advance y, so the remaining lines close up and the chat line
        // follows directly below them.
        if (!Con_IsRecentLine(line))
            continue;
        color = Draw_ConsoleLine(MARGIN, y, con.Line(line), color);
        y += GLYPH_SIZE;
    }
    if (key_dest == KEYDEST_CHAT || key_dest == KEYDEST_CHATCONSOLE)
        DrawChatLine(y);
}
