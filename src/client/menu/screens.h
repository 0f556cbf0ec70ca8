// What a menu screen is made of. The keys that all screens share are handled once, from this description.
#pragma once

#include "client/menu/menu.h"

struct MenuScreen {
    void (*draw)();
    void (*prepare)() = [] {};    // on opening
    MenuState parent = MENU_NONE; // where Escape leads

    // The cursor wraps over the rows, and passes those that are not available.
    int* cursor = nullptr;
    int rows = 0;
    bool (*is_available)(int row) = [](int) { return true; };
    bool sideways_moves = false; // left and right act as up and down

    bool (*intercept)(int key) = [](int) { return false; };   // sees every key first, and says whether it took it
    void (*choose)(int row) = [](int) {};                     // Enter
    void (*adjust)(int row, int direction) = [](int, int) {}; // left is -1, right is 1
};

extern const MenuScreen MAIN_SCREEN, HELP_SCREEN, CLASS_SCREEN, QUIT_SCREEN;
extern const MenuScreen SINGLEPLAYER_SCREEN, LOAD_SCREEN, SAVE_SCREEN;
extern const MenuScreen MULTIPLAYER_SCREEN, PLAYER_SETUP_SCREEN, HOST_GAME_SCREEN;
extern const MenuScreen NET_SCREEN, LAN_LINK_SCREEN, SEARCH_SCREEN, SERVER_LIST_SCREEN;
extern const MenuScreen OPTIONS_SCREEN, CONTROLS_SCREEN, SOUND_SCREEN, VIDEO_SCREEN, MISC_SCREEN, KEYS_SCREEN;

// The picture above every screen of the multiplayer menu.
constexpr const char* MULTIPLAYER_TITLE = "gfx/p_multi.lmp";

// Any state but MENU_NONE.
const MenuScreen& Menu_Screen(MenuState state);
bool Menu_IsShowing();
void Menu_Open(MenuState state);
void Menu_Close();

// The command `menu_save`: nothing unless a game of one player can be saved.
void Menu_OpenSave();

// Moves to the next available row in a direction, if there is one.
void Menu_MoveCursor(const MenuScreen& screen, int direction);
// One step through 0 to count - 1, from either end to the other.
int Menu_Wrap(int value, int count);

// Applies Backspace or a printable key to a field, and says whether the key was one of these.
bool Menu_EditField(std::string& field, size_t max_length, int key);

enum class MenuSound { Move, Choose, Change };
void Menu_Play(MenuSound sound);
// The next drawing plays MenuSound::Choose, so that loading a screen's pictures does not break it up.
inline bool menu_enter_sound = false;
