// The menus' state machine: which screen is open, and the drawing and the keys that every screen shares.
#include "client/menu/menu.h"

#include "client/hud/console_panel.h"
#include "client/menu/screens.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/cvar.h"
#include "platform/key_numbers.h"
#include "renderer/flat/draw.h"
#include "sound/sound.h"
#include "world/view.h"

#include <utility>

namespace {

// Keeps the open screen in menu_state and passes drawing and keys to that screen's entry in a
// table. A key goes to the screen's intercept first, and only one that it refuses reaches the
// shared handling of Escape, the arrows and Enter. Opening a screen runs its prepare before the
// state changes, and closing gives the keys back to the game. The opening sound is only requested
// through menu_enter_sound and plays at the next draw, while other sounds start at once.
cvar samplerate{"samplerate", "0", CVAR_ARCHIVE}; // read by nothing, but known to configuration files

// In the order of MenuState, from MENU_MAIN on.
constexpr const MenuScreen* SCREENS[] = {
    &MAIN_SCREEN,         &SINGLEPLAYER_SCREEN, &LOAD_SCREEN,      &SAVE_SCREEN,     &MULTIPLAYER_SCREEN,
    &PLAYER_SETUP_SCREEN, &NET_SCREEN,          &OPTIONS_SCREEN,   &CONTROLS_SCREEN, &KEYS_SCREEN,
    &SOUND_SCREEN,        &VIDEO_SCREEN,        &MISC_SCREEN,      &CLASS_SCREEN,    &HELP_SCREEN,
    &QUIT_SCREEN,         &LAN_LINK_SCREEN,     &HOST_GAME_SCREEN, &SEARCH_SCREEN,   &SERVER_LIST_SCREEN,
};
// A state added without its screen stops the build here, but two screens in the wrong order do
// not.
static_assert(std::size(SCREENS) == NUM_MENU_STATES - MENU_MAIN);

// Turns a state known at compile time into a function without parameters, which can stand in the
// command table.
template <MenuState State>
void OpenCommand() {
    Menu_Open(State);
}

void HandleRowKey(const MenuScreen& screen, int key) {
    // Up and left share a direction, so that sideways_moves can treat both pairs of arrows alike.
    const int direction = key == KEY_UPARROW || key == KEY_LEFTARROW ? -1 : 1;
    const bool vertical = key == KEY_UPARROW || key == KEY_DOWNARROW;
    const bool sideways = key == KEY_LEFTARROW || key == KEY_RIGHTARROW;
    if (vertical || (sideways && screen.sideways_moves))
        Menu_MoveCursor(screen, direction);
    else if (sideways)
        screen.adjust(*screen.cursor, direction);
    else if (key == KEY_ENTER && screen.is_available(*screen.cursor))
        screen.choose(*screen.cursor);
}

} // namespace

void Menu_Setup() {
    Cmd_AddCommands({
        {"togglemenu", Menu_ToggleCommand},
        {"menu_main", Menu_OpenMain},
        {"menu_singleplayer", OpenCommand<MENU_SINGLEPLAYER>},
        {"menu_load", OpenCommand<MENU_LOAD>},
        {"menu_save", Menu_OpenSave},
        {"menu_multiplayer", OpenCommand<MENU_MULTIPLAYER>},
        {"menu_setup", OpenCommand<MENU_PLAYER_SETUP>},
        {"menu_options", OpenCommand<MENU_OPTIONS>},
        {"menu_controls", OpenCommand<MENU_CONTROLS>},
        {"menu_keys", OpenCommand<MENU_KEYS>},
        {"menu_sound", OpenCommand<MENU_SOUND>},
        {"menu_video", OpenCommand<MENU_VIDEO>},
        {"menu_misc", OpenCommand<MENU_MISC>},
        {"help", OpenCommand<MENU_HELP>},
        {"menu_quit", Menu_OpenQuit},
        {"menu_misc2", OpenCommand<MENU_MISC2>},
    });
    Cvar_RegisterVariable(samplerate);
}

const MenuScreen& Menu_Screen(MenuState state) {
    // MENU_MAIN is entry 0 and MENU_MISC2 entry 13. MENU_NONE has no entry and would give -1, so
    // it must be ruled out before the call.
    return *SCREENS[state - MENU_MAIN];
}

bool Menu_IsShowing() {
    return key_dest == KEYDEST_MENU && menu_state != MENU_NONE;
}

void Menu_Open(MenuState state) {
    menu_enter_sound = true;
    Menu_Screen(state).prepare(); // can still see what was showing
    key_dest = KEYDEST_MENU;
    menu_state = state;
}

void Menu_Close() {
    key_dest = KEYDEST_GAME;
    menu_state = MENU_NONE;
}

void Menu_ToggleCommand() {
    menu_enter_sound = true;
    // From any other menu screen the command goes to the main menu first; only there does it close
    // the menu.
    if (Menu_IsShowing() && menu_state == MENU_MAIN)
        Menu_Close();
    else if (key_dest == KEYDEST_CONSOLE)
        Con_ToggleCommand();
    else
        Menu_OpenMain();
}

void Menu_DrawActive() {
    if (!Menu_IsShowing())
        return;
    // With the console down, its backdrop is drawn over the full height; otherwise the picture
    // behind the menu stays visible but dimmed.
    if (scr_console_height != 0) {
        Draw_ConsoleBackdrop(video_info.height);
        S_MixBetweenFrames();
    } else {
        Draw_DimScreen();
    }
    Menu_Screen(menu_state).draw();
    // Clearing the request while reading it makes the sound play once, not in every frame.
    if (std::exchange(menu_enter_sound, false))
        Menu_Play(MenuSound::Choose);
    S_MixBetweenFrames();
}

void Menu_HandleKey(int key) {
    if (menu_state == MENU_NONE)
        return;
    const MenuScreen& screen = Menu_Screen(menu_state);
    // Asking the screen first lets it take even Escape for itself, as the key bindings do to
    // cancel a wait.
    if (screen.intercept(key))
        return;
    if (key == KEY_ESCAPE && screen.parent == MENU_NONE)
        Menu_Close();
    else if (key == KEY_ESCAPE)
        Menu_Open(screen.parent);
    else if (screen.cursor)
        HandleRowKey(screen, key);
}

void Menu_MoveCursor(const MenuScreen& screen, int direction) {
    Menu_Play(MenuSound::Move);
    // Skips rows that are not available. The limit on tries ends the search when there are none,
    // by which time the cursor has wrapped back to where it began.
    for (int tries = 0; tries < screen.rows; tries++) {
        *screen.cursor = Menu_Wrap(*screen.cursor + direction, screen.rows);
        if (screen.is_available(*screen.cursor))
            return;
    }
}

int Menu_Wrap(int value, int count) {
    // Made for single steps, since any overshoot lands on the end row: with a count of 6, both 6
    // and 8 give 0, and -1 gives 5.
    return value >= count ? 0 : value < 0 ? count - 1 : value;
}

bool Menu_EditField(std::string& field, size_t max_length, int key) {
    const bool printable = key >= KEY_SPACE && key < KEY_BACKSPACE;
    if (printable && field.size() < max_length)
        field += static_cast<char>(key);
    else if (key == KEY_BACKSPACE && !field.empty())
        field.pop_back();
    // A printable key counts as handled even when the field is full, so the caller does not take
    // it for something else.
    return printable || key == KEY_BACKSPACE;
}

void Menu_Play(MenuSound sound) {
    constexpr const char* NAMES[] = {"misc/menu1.wav", "misc/menu2.wav", "misc/menu3.wav"};
    // The sound's value is the index, so the names have to stay in the order of MenuSound.
    S_LocalSound(NAMES[static_cast<size_t>(sound)]);
}
