// Key names, bindings, and the routing of key events.
#include "client/controls/keys.h"

#include "client/controls/edit_line.h"
#include "client/menu/menu.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/text.h"
#include "world/client_state.h"
#include "world/view.h"

#include <deque>
#include <utility>

namespace {

// A run of several keys is named with the numbers 1 to `count`.
struct KeyName {
    const char* name;
    int key;
    int count = 1;

    // Steps count from 0 and names from 1, so step 11 of the "F" run is "F12". A single key keeps
    // its bare name.
    std::string At(int step) const { return count == 1 ? name : name + std::to_string(step + 1); }
};

// Both lookups walk this table. Key_NameOf answers for printable characters before it gets here,
// so "SEMICOLON" is accepted as a name but ';' is written as itself.
constexpr KeyName KEY_NAMES[] = {
    {"TAB", KEY_TAB},
    {"ENTER", KEY_ENTER},
    {"ESCAPE", KEY_ESCAPE},
    {"SPACE", KEY_SPACE},
    {"BACKSPACE", KEY_BACKSPACE},
    {"UPARROW", KEY_UPARROW},
    {"DOWNARROW", KEY_DOWNARROW},
    {"LEFTARROW", KEY_LEFTARROW},
    {"RIGHTARROW", KEY_RIGHTARROW},
    {"ALT", KEY_ALT},
    {"CTRL", KEY_CTRL},
    {"SHIFT", KEY_SHIFT},
    {"F", KEY_F1, 12},
    {"INS", KEY_INS},
    {"DEL", KEY_DEL},
    {"PGDN", KEY_PGDN},
    {"PGUP", KEY_PGUP},
    {"HOME", KEY_HOME},
    {"END", KEY_END},
    {"MOUSE", KEY_MOUSE1, 3},
    {"JOY", KEY_JOY1, 4},
    {"AUX", KEY_AUX1, 32},
    {"PAUSE", KEY_PAUSE},
    {"MWHEELUP", KEY_MWHEELUP},
    {"MWHEELDOWN", KEY_MWHEELDOWN},
    {"SEMICOLON", ';'},
};

// The two texts are paired by position and must stay equally long; Shifted uses an index found in
// the first to read the second.
constexpr std::string_view UNSHIFTED = "abcdefghijklmnopqrstuvwxyz1234567890-=,./;'[]`\\";
constexpr std::string_view SHIFTED = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!@#$%^&*()_+<>?:\"{}~|";

// No value means never bound, which is what HandlePress reports as unbound. A key cleared by
// `unbind` holds an empty text and stays quiet.
std::array<std::optional<std::string>, NUM_KEYS> key_bindings; // an empty text once a key has been unbound
std::array<bool, NUM_KEYS> key_down{};
// Has a value while a KeyCapture exists. Presses then queue here instead of running bindings or
// typing.
std::optional<std::deque<int>> captured_presses;

int Shifted(int key) {
    // Keys from KEY_BACKSPACE up are kept from the cast to `char`, which could turn them into an
    // unrelated character.
    const size_t at = key < KEY_BACKSPACE ? UNSHIFTED.find(static_cast<char>(key)) : std::string_view::npos;
    return at == std::string_view::npos ? key : SHIFTED[at];
}

bool IsConsoleKey(int key) {
    if (key >= KEY_SPACE && key <= KEY_RIGHTARROW)
        return key != '`' && key != '~';
    return (key >= KEY_INS && key <= KEY_END) || key == KEY_TAB || key == KEY_ENTER || key == KEY_SHIFT ||
           key == KEY_MWHEELUP || key == KEY_MWHEELDOWN;
}

// Decides between a key's binding and typing. In the game, a console that is forced up takes the
// console keys for typing; the menu lets just F1 to F12 run their bindings.
bool RunsBinding(int key) {
    switch (key_dest) {
    case KEYDEST_GAME: return !con_forced_up || !IsConsoleKey(key);
    case KEYDEST_CONSOLE: return !IsConsoleKey(key);
    case KEYDEST_MENU: return key >= KEY_F1 && key <= KEY_F12;
    default: return false;
    }
}

// A button is told which key holds it.
void RunBinding(int key) {
    if (const std::optional<std::string>& binding = key_bindings[key])
        Cbuf_AddText(*binding + (binding->starts_with('+') ? Com_Format(" %i\n", key) : "\n"));
}

void ReleaseButton(std::string_view binding, int key) {
    // The counterpart of the press, with the same key number, so that CL_ButtonRelease frees the
    // right place: "-forward 119".
    if (binding.starts_with('+'))
        Cbuf_AddText("-" + std::string(binding.substr(1)) + Com_Format(" %i\n", key));
}

// Runs whatever `key_dest` is, so a button held when the console or the menu opens is still let
// go. Escape is skipped because its press never runs a binding.
void HandleRelease(int key) {
    if (key == KEY_ESCAPE)
        return;
    ReleaseButton(Key_BindingOf(key), key);
    // The shifted character may have a binding of its own. Its release carries the physical key's
    // number, and a button that this key does not hold is left alone.
    if (Shifted(key) != key)
        ReleaseButton(Key_BindingOf(Shifted(key)), key);
}

void HandleEscape() {
    if (key_dest == KEYDEST_CHAT || key_dest == KEYDEST_CHATCONSOLE)
        Key_ChatLine(KEY_ESCAPE);
    else if (key_dest == KEYDEST_MENU)
        Menu_HandleKey(KEY_ESCAPE);
    else
        Menu_ToggleCommand();
}

void Type(int key) {
    switch (key_dest) {
    case KEYDEST_MENU: return Menu_HandleKey(key);
    case KEYDEST_CHAT: return Key_ChatLine(key);
    case KEYDEST_CHATCONSOLE: Key_ChatLine(key); return Key_EditLine(key);
    case KEYDEST_GAME:
    case KEYDEST_CONSOLE: return Key_EditLine(key);
    }
}

void HandlePress(int key) {
    if (key >= KEY_MOUSE1 && !key_bindings[key])
        Con_DevWrite("%s is unbound, hit F4 to set.\n", Key_NameOf(key).c_str());
    // Handled before the bindings, so binding Escape cannot take away the way into and out of the
    // menu.
    if (key == KEY_ESCAPE)
        return HandleEscape();
    // While a demo plays, keys that could be typed open the menu, and the others still run their
    // bindings.
    if (cl_persist.demo_playback && key_dest == KEYDEST_GAME && IsConsoleKey(key))
        return Menu_ToggleCommand();
    if (RunsBinding(key))
        return RunBinding(key);
    // SHIFT matters only for typing. Bindings above are looked up by the unshifted key.
    Type(Key_IsDown(KEY_SHIFT) ? Shifted(key) : key);
}

// Complains about a name that is no key.
int KeyArgument() {
    const int key = Key_NumberOf(Cmd_Arg(1));
    if (key == NO_KEY)
        Con_Write("\"%s\" isn't a valid key\n", Cmd_Arg(1).c_str());
    return key;
}

void Key_BindCommand() {
    if (Cmd_ArgCount() != 2 && Cmd_ArgCount() != 3)
        return Con_Write("bind <key> [command] : attach a command to a key\n");
    const int key = KeyArgument();
    if (key == NO_KEY)
        return;
    if (Cmd_ArgCount() == 3)
        Key_Bind(key, Cmd_Arg(2));
    else if (const std::optional<std::string>& binding = key_bindings[key])
        Con_Write("\"%s\" = \"%s\"\n", Cmd_Arg(1).c_str(), binding->c_str());
    else
        Con_Write("\"%s\" is not bound\n", Cmd_Arg(1).c_str());
}

void UnbindCommand() {
    if (Cmd_ArgCount() != 2)
        return Con_Write("unbind <key> : remove commands from a key\n");
    // Key_Bind ignores NO_KEY, so a bad name brings the message from KeyArgument and changes
    // nothing.
    Key_Bind(KeyArgument(), "");
}

void UnbindAllCommand() {
    // Clears the texts but keeps the values, so keys that were never bound can still be told from
    // unbound ones.
    for (std::optional<std::string>& binding : key_bindings)
        if (binding)
            binding->clear();
}

} // namespace

void Key_Setup() {
    Cmd_AddCommands({{"bind", Key_BindCommand}, {"unbind", UnbindCommand}, {"unbindall", UnbindAllCommand}});
}

void Key_Handle(int key, bool down) {
    // The new state is stored before any handler runs, so Key_IsDown is already current inside
    // them.
    const bool repeat = std::exchange(key_down[key], down);
    if (!down)
        return HandleRelease(key);
    // Repeats of a held key are dropped, except for Backspace and Pause. Releases have returned
    // above, so they are handled even during a capture.
    if (repeat && key != KEY_BACKSPACE && key != KEY_PAUSE)
        return;
    if (captured_presses)
        captured_presses->push_back(key);
    else
        HandlePress(key);
}

// Sends a release for every key, held or not. That is harmless for buttons, since CL_ButtonRelease
// ignores a key that does not hold one.
void Key_ReleaseAll() {
    for (int key = 0; key < NUM_KEYS; key++)
        Key_Handle(key, false);
}

bool Key_IsDown(int key) {
    return key_down[key];
}

// The queue is shared, so only one capture may exist at a time: a second would empty the first's
// queue, and destroying either ends the capture.
KeyCapture::KeyCapture() {
    captured_presses.emplace();
}

KeyCapture::~KeyCapture() {
    captured_presses.reset();
}

// Gives the presses in the order they came, or nothing when none is waiting.
std::optional<int> KeyCapture::TakePress() {
    if (captured_presses->empty())
        return std::nullopt;
    const int key = captured_presses->front();
    captured_presses->pop_front();
    return key;
}

int Key_NumberOf(std::string_view name) {
    if (name.size() == 1)
        return static_cast<uint8_t>(name.front());
    for (const KeyName& run : KEY_NAMES)
        for (int step = 0; step < run.count; step++)
            if (Com_EqualsNoCase(name, run.At(step)))
                return run.key + step;
    return NO_KEY;
}

std::string Key_NameOf(int key) {
    if (key == NO_KEY)
        return "<KEY NOT FOUND>";
    if (key > KEY_SPACE && key < KEY_BACKSPACE)
        return {static_cast<char>(key)};
    for (const KeyName& run : KEY_NAMES)
        if (key >= run.key && key < run.key + run.count)
            return run.At(key - run.key);
    return "<UNKNOWN KEYNUM>";
}

// An empty command unbinds the key, but the entry keeps a value.
void Key_Bind(int key, std::string_view command) {
    if (key != NO_KEY)
        key_bindings[key] = std::string(command);
}

// The key must be a valid index; NO_KEY is not checked here. The view points into the stored text,
// so it should not be kept across a rebind.
std::string_view Key_BindingOf(int key) {
    const std::optional<std::string>& binding = key_bindings[key];
    return binding ? std::string_view(*binding) : "";
}

// Writes one `bind` line for each key with a command, in the three-argument form that
// Key_BindCommand takes. Keys never bound and keys unbound both give an empty text and are left
// out.
std::string Key_SaveBindings() {
    std::string lines;
    // No line can name the quotation mark, and no key press runs its binding: the key itself is the apostrophe.
    for (int key = 0; key < NUM_KEYS; key++)
        if (const std::string_view binding = Key_BindingOf(key); !binding.empty() && key != '"')
            lines += "bind \"" + Key_NameOf(key) + "\" \"" + Com_Quotable(binding) + "\"\n";
    return lines;
}
