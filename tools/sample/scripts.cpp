// The text of the console scripts.
#include "sample/scripts.h"

#include "sample/catalog.h"

namespace sample {

namespace {

// Holds the console scripts as raw text, which AddScripts files under the names by which they call
// one another. The start-up script reads the defaults before the saved settings, so saved values
// win, and runs the command line last, so that it overrides both. Scripts that ship unchanged are
// packed, while settings files go to a separate table.
constexpr std::string_view START_UP = R"(// Run at start-up: the settings, and then the command line.
alias read_settings "exec default.cfg; exec config.cfg"

// A dedicated server knows few of a player's settings. Nor has it the command #, so only there this alias is run.
alias # "alias read_settings exec server.cfg"
#

read_settings
unalias #
unalias read_settings
stuffcmds
)";

// The key m runs the alias effects, which works as a switch. At first it opens the menu; the
// menu's script then points it at effects_close, and closing points it back at effects_open. The
// mist aliases swap the command of row 3 in the same way, so they must change if that row moves.
constexpr std::string_view DEFAULTS = R"(// Default keys.
bind w +forward
bind s +back
bind a +moveleft
bind d +moveright
bind UPARROW +forward
bind DOWNARROW +back
bind LEFTARROW +left
bind RIGHTARROW +right
bind SPACE +jump
bind MOUSE2 +jump
bind c +movedown
bind SHIFT +speed
bind ALT +strafe
bind PGUP +lookup
bind PGDN +lookdown
bind END centerview

bind MOUSE1 +attack
bind CTRL +attack
bind 1 "impulse 1"
bind 2 "impulse 2"
bind q "impulse 10"
bind MWHEELUP "impulse 10"
bind MWHEELDOWN "impulse 10"

bind TAB +showscores
bind t messagemode
bind ESCAPE togglemenu
bind ` toggleconsole
bind ~ toggleconsole
bind PAUSE pause
bind - sizedown
bind = sizeup
bind F1 help
bind F2 menu_save
bind F3 menu_load
bind F4 menu_options
bind F6 "save quick"
bind F9 "load quick"
bind F10 menu_quit
bind F12 screenshot_png

// The effects menu has keys of its own, so that it never has to rebind the player's.
alias effects_open "menu effects"
alias effects_close "menu_mode 0; alias effects effects_open"
alias effects effects_open
bind m effects
bind [ menu_up
bind ] menu_down
bind ENTER menu_exec

// The mist closes in from afar, and is gone at once. Each sets the effects menu's row to the other.
alias miston "gl_fogenable 1; gl_fogstart 400; gl_fogend 4000; loadzone mist; xmenu_3 mistoff"
alias mistoff "gl_fogenable 0; zone_enable 0; xmenu_3 miston"
)";

// The engine rewrites this file on leaving, so these are only the first values.
constexpr std::string_view FIRST_SETTINGS = R"(in_mlook "1"
viewsize "100"
sbar_alpha "0.9"
crosshair "1"
cl_forwardspeed "300"
cl_backspeed "300"
)";

constexpr std::string_view SERVER_SETTINGS = R"(// A dedicated server runs this file in place of config.cfg.
// hostname "My server"
fraglimit 0
timelimit 0
teamplay 0
)";

// Each menu_N is a row's label and xmenu_N the command it runs. The count in menu_items has to
// follow when rows are added or removed. The combobox lists miston first because the row must
// offer to turn the mist on while gl_fogenable is 0.
constexpr std::string_view EFFECTS_MENU = R"(// A scripted menu, opened by "menu effects".
alias effects effects_close
menu_clear
menu_0 "Effects:  [ ] and Enter"
menu_1 "Shadows"
xmenu_1 "toggle r_shadows"
menu_2 "Detail textures"
xmenu_2 "toggle gl_detail"
menu_3 "Mist"
// The fog is archived, so the row starts from the setting in force: item 0 while it is off, item 1 while it is on.
combobox xmenu_3 miston!mistoff gl_fogenable
menu_4 "Grass"
xmenu_4 "toggle r_autograss"
menu_5 "Wireframe"
xmenu_5 "toggle gl_wireframe"
menu_6 "Chase camera"
xmenu_6 "toggle chase_active"
menu_7 "Frame counter"
xmenu_7 "toggle show_fps"
menu_8 "Environment map"
xmenu_8 "toggle gl_envmap"
menu_9 "Close"
xmenu_9 effects_close
menu_items 9
menu_select 1
)";

constexpr std::string_view MIST_ZONE = R"(// A fog zone, faded to by "loadzone mist".
zone_fogred 0.34
zone_foggreen 0.38
zone_fogblue 0.46
zone_start 50
zone_end 1400
zone_speed 12
zone_enable 1
)";

// The window's width, and a colour depth of 0, which means "not full screen".
constexpr std::string_view VIDEO_MODE = "800\n0\n";

// One line per model: its name from the catalogue, then its effects in braces. The std::string in
// the first term makes the whole chain join as strings, since two bare literals cannot be added.
std::string ModelScripts() {
    return MODEL_ROCKET + std::string(" { corona 20 fullbright noshadown }\n") + MODEL_GRASS + " { noshadown }\n" +
           MODEL_SCONCE + " { corona 48 noshadown }\n";
}

} // namespace

void AddScripts(Game& game) {
    game.packed["zelvo.rc"] = TextFile(START_UP);
    game.packed["default.cfg"] = TextFile(DEFAULTS);
    // The name matches "menu effects" in the default keys, as zones/mist.cfg matches "loadzone
    // mist". Renaming a file means changing the command too.
    game.packed["effects.menu.txt"] = TextFile(EFFECTS_MENU);
    game.packed["zones/mist.cfg"] = TextFile(MIST_ZONE);
    game.packed["scripts/models.txt"] = TextFile(ModelScripts());
    // A packed file would hide the one that the engine saves.
    game.settings["config.cfg"] = TextFile(FIRST_SETTINGS);
    // Kept beside config.cfg, whose place it takes when the start-up script redefines
    // read_settings on a dedicated server.
    game.settings["server.cfg"] = TextFile(SERVER_SETTINGS);
    game.settings["scripts/startup.txt"] = TextFile(VIDEO_MODE);
}

} // namespace sample
