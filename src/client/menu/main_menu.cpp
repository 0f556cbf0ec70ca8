// The main menu and its help pages.
#include "client/demo.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "platform/events.h"
#include "renderer/flat/draw.h"
#include "resources/picture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

// Runs the main menu, whose rows open the other screens, and the help pages. Opening the main menu
// from outside the menus stores the place in the demo loop and switches the loop off; leaving with
// Escape puts it back. The order of the rows has to match the picture that shows them.
constexpr MenuState MAIN_ROWS[] = {MENU_SINGLEPLAYER, MENU_MULTIPLAYER, MENU_OPTIONS, MENU_HELP, MENU_QUIT};
int menu_main_cursor = 0;
int menu_saved_demo = 0; // the demo loop rests while the menu is open

void DrawMain() {
    Menu_DrawPictureList("gfx/ttl_main.lmp", "gfx/mainmenu.lmp", menu_main_cursor);
    // The pointer's position is a fraction of the screen, so it is scaled and drawn directly;
    // Menu_DrawPicture would shift it by the menu column's offset.
    if (const std::optional<PointerPosition> pointer = Sys_PointerPosition())
        Draw_Image(static_cast<int>(pointer->x * static_cast<float>(video_info.width)),
                   static_cast<int>(pointer->y * static_cast<float>(video_info.height)),
                   Draw_CachePic("gfx/menudot1.lmp"));
}

bool LeaveMain(int key) {
    if (key != KEY_ESCAPE)
        return false;
    Menu_Close();
    cl_persist.demo_index = menu_saved_demo;
    // A demo that is still playing or a live connection is left alone.
    if (!cl_persist.demo_playback && !CL_IsConnected())
        CL_PlayNextDemo();
    return true;
}

constexpr int HELP_PAGES = 6;
int menu_help_page = 0;

bool TurnHelpPage(int key) {
    const bool forward = key == KEY_UPARROW || key == KEY_RIGHTARROW;
    if (!forward && key != KEY_DOWNARROW && key != KEY_LEFTARROW)
        return false;
    // Wraps at both ends: forward from page 5 shows page 0, and back from page 0 shows page 5.
    menu_help_page = Menu_Wrap(menu_help_page + (forward ? 1 : -1), HELP_PAGES);
    menu_enter_sound = true;
    return true;
}

} // namespace

const MenuScreen MAIN_SCREEN{
    .draw = DrawMain,
    .cursor = &menu_main_cursor,
    .rows = std::size(MAIN_ROWS),
    .intercept = LeaveMain,
    .choose = [](int row) { Menu_Open(MAIN_ROWS[row]); },
};

const MenuScreen HELP_SCREEN{
    .draw = [] { Menu_DrawPicture(0, 0, Com_Format("gfx/help%i.lmp", menu_help_page)); },
    .prepare = [] { menu_help_page = 0; },
    .parent = MENU_MAIN,
    .intercept = TurnHelpPage,
};

void Menu_OpenMain() {
    // Coming back from another menu screen, the loop is already off, and saving again would
    // overwrite the stored place with DEMO_LOOP_OFF.
    if (!Menu_IsShowing())
        menu_saved_demo = std::exchange(cl_persist.demo_index, DEMO_LOOP_OFF);
    Menu_Open(MENU_MAIN);
}
