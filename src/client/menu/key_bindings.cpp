// The screen that binds keys to the game's actions.
#include "client/controls/keys.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "platform/key_numbers.h"

#include <utility>

namespace {

// Lists the actions with up to two keys each, and binds or clears the keys of the action under the
// cursor. The screen has two modes: StartGrabbing makes it wait for a key, and BindOrClear, which
// gets each key before the shared menu handling does, uses the next one and ends the wait. Keys
// are looked up afresh whenever they are needed, so the list follows changes made elsewhere. An
// action's place in the table is also its row and its cursor value.
struct Action {
    const char* command;
    const char* description;
};

constexpr Action ACTIONS[] = {
    {"+attack", "attack"},
    {"impulse 10", "change weapon"},
    {"+jump", "jump / swim up"},
    {"+forward", "walk forward"},
    {"+back", "backpedal"},
    {"+left", "turn left"},
    {"+right", "turn right"},
    {"+speed", "run"},
    {"+moveleft", "step left"},
    {"+moveright", "step right"},
    {"+strafe", "sidestep"},
    {"+lookup", "look up"},
    {"+lookdown", "look down"},
    {"centerview", "center view"},
    {"+mlook", "mouse look"},
    {"+klook", "keyboard look"},
    {"+moveup", "swim up"},
    {"+movedown", "swim down"},
    {"mod_focus", "flashlight"},
    {"messagemode3", "fast command"},
    {"toggleviewmode", "toggleviewmodes"},
    {"addbot", "add bot"},
    {"delbot", "del bot"},
    {"screenshot", "screenshot"},
};

constexpr int FIRST_ROW_Y = 48, CURSOR_X = 130, KEYS_X = 140;
constexpr size_t KEYS_PER_ACTION = 2;
constexpr int CONSOLE_KEY = '`';

int menu_keys_cursor = 0;
bool menu_keys_grabbing = false; // the next key is the one to bind

// Every key whose binding begins with the command, lowest first.
std::vector<int> Menu_FindKeysFor(std::string_view command) {
    std::vector<int> keys;
    // Matching by prefix means that a binding with more text after the command still counts for
    // it.
    for (int key = 0; key < NUM_KEYS; key++)
        if (Key_BindingOf(key).starts_with(command))
            keys.push_back(key);
    return keys;
}

void Menu_UnbindCommand(std::string_view command) {
    // Clears every key found, including a third or later one that the screen does not show.
    for (const int key : Menu_FindKeysFor(command))
        Key_Bind(key, "");
}

void DrawKeysOf(const Action& action, int y) {
    const std::vector<int> keys = Menu_FindKeysFor(action.command);
    const std::string first = keys.empty() ? "???" : Key_NameOf(keys[0]);
    Menu_DrawText(KEYS_X, y, first);
    if (keys.size() < KEYS_PER_ACTION)
        return;
    // The second name starts four glyphs after the first: a space, the two letters of "or", and
    // another space.
    const int end = KEYS_X + static_cast<int>(first.size()) * GLYPH_SIZE;
    Menu_DrawAltText(end + GLYPH_SIZE, y, "or");
    Menu_DrawText(end + 4 * GLYPH_SIZE, y, Key_NameOf(keys[1]));
}

void DrawBindings() {
    Menu_DrawTitle("gfx/ttl_cstm.lmp");
    int y = FIRST_ROW_Y;
    for (const Action& action : ACTIONS) {
        Menu_DrawAltText(16, y, action.description);
        DrawKeysOf(action, y);
        y += GLYPH_SIZE;
    }
    const int cursor_y = FIRST_ROW_Y + menu_keys_cursor * GLYPH_SIZE;
    if (menu_keys_grabbing) {
        Menu_DrawText(12, MENU_LIST_TOP, "Press a key or button for this action");
        Menu_DrawGlyph(CURSOR_X, cursor_y, '=');
    } else {
        Menu_DrawText(18, MENU_LIST_TOP, "Enter to change, backspace to clear");
        Menu_DrawRowCursor(CURSOR_X, cursor_y);
    }
}

void StartGrabbing(int row) {
    Menu_Play(MenuSound::Choose);
    // An action that already has two keys loses them all before the new one is bound. With one
    // key, the new key is added beside it.
    if (Menu_FindKeysFor(ACTIONS[row].command).size() >= KEYS_PER_ACTION)
        Menu_UnbindCommand(ACTIONS[row].command);
    menu_keys_grabbing = true;
}

bool BindOrClear(int key) {
    const char* command = ACTIONS[menu_keys_cursor].command;
    // Reads the mode and ends it in one step, so any key finishes the wait. Escape and the console
    // key bind nothing, and returning true keeps Escape from also leaving the screen.
    if (std::exchange(menu_keys_grabbing, false)) {
        Menu_Play(MenuSound::Move);
        if (key != KEY_ESCAPE && key != CONSOLE_KEY)
            Key_Bind(key, command);
        return true;
    }
    // Other keys are refused here, so that the shared handling can move the cursor, start grabbing
    // or leave.
    if (key != KEY_BACKSPACE && key != KEY_DEL)
        return false;
    Menu_Play(MenuSound::Choose);
    Menu_UnbindCommand(command);
    return true;
}

} // namespace

// Opening the screen resets the mode, so a wait that was never finished can't swallow the first
// key. The rows have no value to adjust, so left and right move the cursor like up and down.
const MenuScreen KEYS_SCREEN{
    .draw = DrawBindings,
    .prepare = [] { menu_keys_grabbing = false; },
    .parent = MENU_OPTIONS,
    .cursor = &menu_keys_cursor,
    .rows = std::size(ACTIONS),
    .sideways_moves = true,
    .intercept = BindOrClear,
    .choose = StartGrabbing,
};
