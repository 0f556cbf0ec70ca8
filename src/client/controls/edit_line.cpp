// Editing the console's line and the chat line.
#include "client/controls/edit_line.h"

#include "client/controls/keys.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/cvar.h"
#include "platform/window.h"
#include "renderer/flat/font.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

constexpr size_t HISTORY_LINES = 32;
constexpr size_t MAX_LINE_LENGTH = 255, MAX_CHAT_LENGTH = 240;
constexpr int SCROLL_BACK_LINES = 20, SCROLL_FORWARD_LINES = 2;
constexpr std::string_view PROMPT = "]";

// A ring of lines that each begin with the prompt, so a line equal to PROMPT counts as empty. The
// cursor stays between the end of the prompt and the end of the line.
struct Editor {
    std::vector<std::string> lines{HISTORY_LINES, std::string(PROMPT)};
    size_t slot = 0;     // the line being typed
    size_t recalled = 0; // the line last taken from the history
    size_t cursor = PROMPT.size();
    bool insert = false;

    std::string& Line() { return lines[slot]; }
} editor;

size_t Older(size_t slot) {
    // Adding the size first keeps the unsigned subtraction from wrapping below zero: slot 0 gives
    // (0 + 32 - 1) % 32 = 31.
    return (slot + HISTORY_LINES - 1) % HISTORY_LINES;
}

size_t Newer(size_t slot) {
    return (slot + 1) % HISTORY_LINES;
}

bool IsPrintable(int key) {
    return key >= KEY_SPACE && key < KEY_BACKSPACE;
}

// The text must include the prompt, which counts towards the 255 characters. The cursor goes to
// the end.
void SetLine(std::string_view text) {
    editor.Line() = std::string(text.substr(0, MAX_LINE_LENGTH));
    editor.cursor = editor.Line().size();
}

void Enter() {
    // The prompt is cut off, and the newline ends the command in the buffer.
    Cbuf_AddText(editor.Line().substr(PROMPT.size()) + "\n");
    Con_Write("%s\n", editor.Line().c_str());
    // The next place in the ring holds the oldest line, which the clearing below overwrites.
    // Advancing must come first, or the line just entered would be lost from the history.
    editor.recalled = editor.slot = Newer(editor.slot);
    Key_ClearEditLine();
    // The command may take long, and should be seen to have been taken.
    if (cl_persist.state == ConnectionState::Disconnected)
        SCR_RefreshScreen();
}

// Everything after the prompt is taken as the prefix, wherever the cursor is. A single match
// replaces the line and adds a space; several are listed by kind, and the line stays as it was.
void Complete() {
    struct Candidates {
        const char *singular, *plural;
        std::vector<std::string_view> names;
    };
    const std::string prefix = editor.Line().substr(PROMPT.size());
    const Candidates kinds[] = {{"command", "commands", Cmd_Matches(prefix)},
                                {"variable", "variables", Cvar_Matches(prefix)},
                                {"alias", "aliases", Cmd_AliasMatches(prefix)}};
    // The kinds are counted together, so a name that is both a command and an alias makes two
    // matches and is listed, not completed.
    std::vector<std::string_view> all;
    for (const Candidates& kind : kinds)
        all.insert(all.end(), kind.names.begin(), kind.names.end());
    if (all.size() == 1)
        SetLine(std::string(PROMPT) + std::string(all.front()) + " ");
    if (all.size() <= 1)
        return;

    Con_Write("\n");
    for (const Candidates& kind : kinds) {
        if (kind.names.empty())
            continue;
        Con_Write("%zu possible %s:\n", kind.names.size(), kind.names.size() == 1 ? kind.singular : kind.plural);
        Con_PrintMatches(kind.names);
    }
}

void Paste() {
    // No line grows past MAX_LINE_LENGTH, so the subtraction cannot wrap. A line of 200 characters
    // takes at most 55 more.
    const std::string text = Sys_ClipboardText().substr(0, MAX_LINE_LENGTH - editor.Line().size());
    editor.Line() += text;
    editor.cursor += text.size();
}

// At the end of the line it retypes the previous command, one character at a time.
void MoveRight() {
    const std::string& previous = editor.lines[Older(editor.slot)];
    // With "]map" as the previous line and "]m" typed, the cursor is at 2, so previous[2], the
    // 'a', is appended and the cursor moves to 3.
    if (editor.cursor == editor.Line().size() && editor.cursor < previous.size())
        editor.Line() += previous[editor.cursor];
    editor.cursor = std::min(editor.cursor + 1, editor.Line().size());
}

// Stops at a line with text, or at the line being typed.
void StepThroughHistory(size_t (*step)(size_t)) {
    // Steps at least once, to leave the current entry. Stopping at `slot` ends the loop even when
    // every other line is empty.
    do
        editor.recalled = step(editor.recalled);
    while (editor.recalled != editor.slot && editor.lines[editor.recalled] == PROMPT);
}

void RecallOlder() {
    StepThroughHistory(Older);
    // Arriving back at `slot` means that no older line has text, so the search settles on the
    // oldest place in the ring.
    if (editor.recalled == editor.slot)
        editor.recalled = Newer(editor.slot);
    // The recalled text is copied into the line being typed, so editing it leaves the history
    // entry unchanged.
    SetLine(editor.lines[editor.recalled]);
}

void RecallNewer() {
    // Nothing is newer than the line being typed; a step from here would wrap round to the oldest
    // entry.
    if (editor.recalled == editor.slot)
        return;
    StepThroughHistory(Newer);
    if (editor.recalled == editor.slot)
        editor.cursor = PROMPT.size();
    else
        SetLine(editor.lines[editor.recalled]);
}

void ScrollTo(int lines_back) {
    // With 1000 lines and 60 rows on screen the furthest position is 939. The lower bound is
    // applied last, so a short text or a negative request gives 0. KEY_HOME relies on the upper
    // bound by asking for `total_lines`.
    con.backscroll = std::max(std::min(lines_back, con.total_lines - video_info.height / GLYPH_SIZE - 1), 0);
}

void TypeCharacter(char character) {
    if (editor.cursor >= MAX_LINE_LENGTH)
        return;
    std::string& line = editor.Line();
    // When overwriting at the end of the line there is no character to replace, so this appends.
    line.replace(editor.cursor++, editor.insert ? 0 : 1, 1, character);
    // Inserting into a full line pushes its last character off the end.
    line.resize(std::min(line.size(), MAX_LINE_LENGTH));
}

void CloseChatLine() {
    key_dest = KEYDEST_GAME;
    chat_line.text.clear();
}

} // namespace

void Key_EditLine(int key) {
    const bool after_prompt = editor.cursor > PROMPT.size();
    // Tested before the switch, where the letter would be typed as an ordinary character.
    if ((key == 'v' || key == 'V') && Key_IsDown(KEY_CTRL))
        return Paste();
    switch (key) {
    case KEY_ENTER: return Enter();
    case KEY_TAB: return Complete();
    case KEY_BACKSPACE:
        if (after_prompt)
            editor.Line().erase(--editor.cursor, 1);
        return;
    // At the end of the line the cursor equals the size, which `erase` accepts and removes
    // nothing.
    case KEY_DEL: editor.Line().erase(editor.cursor, 1); return;
    case KEY_LEFTARROW:
        if (after_prompt)
            editor.cursor--;
        return;
    case KEY_RIGHTARROW: return MoveRight();
    case KEY_INS: editor.insert = !editor.insert; return;
    case KEY_UPARROW: return RecallOlder();
    case KEY_DOWNARROW: return RecallNewer();
    case KEY_PGUP:
    case KEY_MWHEELUP: return ScrollTo(con.backscroll + SCROLL_BACK_LINES);
    case KEY_PGDN:
    case KEY_MWHEELDOWN: return ScrollTo(con.backscroll - SCROLL_FORWARD_LINES);
    case KEY_HOME: return ScrollTo(con.total_lines);
    case KEY_END: return ScrollTo(0);
    default:
        if (IsPrintable(key))
            TypeCharacter(static_cast<char>(key));
    }
}

void Key_ChatLine(int key) {
    // The text is placed between quotation marks, so it goes through Com_Quotable first. This must
    // run before CloseChatLine empties it.
    if (key == KEY_ENTER)
        Cbuf_AddText((chat_line.team ? "say_team \"" : "say \"") + Com_Quotable(chat_line.text) + "\"\n");
    if (key == KEY_ENTER || key == KEY_ESCAPE)
        CloseChatLine();
    else if (key == KEY_BACKSPACE && !chat_line.text.empty())
        chat_line.text.pop_back();
    else if (IsPrintable(key) && chat_line.text.size() < MAX_CHAT_LENGTH)
        chat_line.text += static_cast<char>(key);
}

// The view points into the editor's own line, so it should be used before the next edit and not
// kept.
EditLineView Key_CurrentEditLine() {
    return {editor.Line(), editor.cursor, editor.insert};
}

void Key_ClearEditLine() {
    SetLine(PROMPT);
}
