// The built-in menus, as the rest of the engine sees them.
#pragma once

#include <string>
#include <vector>

enum MenuState {
    MENU_NONE,
    MENU_MAIN,
    MENU_SINGLEPLAYER,
    MENU_LOAD,
    MENU_SAVE,
    MENU_MULTIPLAYER,
    MENU_PLAYER_SETUP,
    MENU_NET,
    MENU_OPTIONS,
    MENU_CONTROLS,
    MENU_KEYS,
    MENU_SOUND,
    MENU_VIDEO,
    MENU_MISC,
    MENU_MISC2, // the class selection
    MENU_HELP,
    MENU_QUIT,
    MENU_LAN_LINK,
    MENU_HOST_GAME,
    MENU_SEARCH,
    MENU_SERVERLIST,
    NUM_MENU_STATES,
};

// Shown only while key_dest is KEYDEST_MENU.
inline MenuState menu_state = MENU_NONE;

// Registers the commands that open menus.
void Menu_Setup();
// Nothing unless a menu is showing.
void Menu_DrawActive();
// A key press, after SHIFT, while key_dest is KEYDEST_MENU.
void Menu_HandleKey(int key);

// The commands `togglemenu`, `menu_main` and `menu_quit`.
void Menu_ToggleCommand();
void Menu_OpenMain();
void Menu_OpenQuit();

// The maps that lie loose in the game's directories, without their extension.
inline std::vector<std::string> extra_map_names;
void Menu_ScanExtraMaps();
