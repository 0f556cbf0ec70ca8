// The main menu, and the screens that stand alone: the help pages, the class selection and the quit question.
#include "client/demo.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/random.h"
#include "platform/events.h"
#include "renderer/flat/draw.h"
#include "resources/picture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

constexpr MenuState MAIN_ROWS[] = {MENU_SINGLEPLAYER, MENU_MULTIPLAYER, MENU_OPTIONS, MENU_HELP, MENU_QUIT};
int menu_main_cursor = 0;
int menu_saved_demo = 0; // the demo loop rests while the menu is open

void DrawMain() {
    Menu_DrawPictureList("gfx/ttl_main.lmp", "gfx/mainmenu.lmp", menu_main_cursor);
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
    menu_help_page = Menu_Wrap(menu_help_page + (forward ? 1 : -1), HELP_PAGES);
    menu_enter_sound = true;
    return true;
}

constexpr const char* CLASS_PICTURES[] = {
    "gfx/mech/mech3.lmp", "gfx/mech/spider3.lmp", "gfx/mech/fallen3.lmp", "gfx/mech/harv3.lmp",
    "gfx/mech/zepe3.lmp", "gfx/mech/herc3.lmp",   "gfx/mech/mamu3.lmp",   "gfx/mech/heav3.lmp",
};
constexpr int FIRST_CLASS_IMPULSE = 33;
int menu_class_cursor = 0;

void DrawClass() {
    Menu_DrawAltText(16, 22, ".:: Select your Class ::.");
    Menu_DrawCentered(60, CLASS_PICTURES[menu_class_cursor]);
}

void ChooseClass(int row) {
    menu_enter_sound = true;
    Menu_Close();
    Cbuf_AddText(Com_Format("impulse %i\n", FIRST_CLASS_IMPULSE + row));
}

constexpr MenuNotice QUIT_MESSAGES[] = {
    {"  I pity the fool who", "   tries to quit this", "         game.", ""},
    {"", "    There is no lame", "     excuses allowed", ""},
    {"", "    Don't quit......", "    I don't suck.", ""},
    {"", "      If you leave,", "   you'll be branded a", "       QUITTER!"},
    {"", "      if (y)", "     self.netname =", "       'loser'"},
    {"", "       Not enough!", "   Go kill some more!", ""},
    {"", " I am not through with", "        you yet.", ""},
    {"", "      Poll results:", "      0% say yes", "      100% say no"},
};
MenuState menu_quit_previous = MENU_NONE; // the screen beneath the question, if there is one
size_t menu_quit_message = 0;

void PrepareQuit() {
    menu_quit_previous = Menu_IsShowing() ? menu_state : MENU_NONE;
    menu_quit_message = static_cast<size_t>(Com_Random()) % std::size(QUIT_MESSAGES);
}

void DrawQuit() {
    if (menu_quit_previous != MENU_NONE) {
        Menu_Screen(menu_quit_previous).draw();
        menu_state = MENU_QUIT; // the search moves on to other screens as it is drawn
    }
    Menu_DrawNotice(76, QUIT_MESSAGES[menu_quit_message]);
}

bool AnswerQuit(int key) {
    if (key == 'y' || key == 'Y') {
        key_dest = KEYDEST_CONSOLE;
        Cmd_RunLine("quit");
    } else if (key == 'n' || key == 'N' || key == KEY_ESCAPE) {
        menu_state = menu_quit_previous;
        if (menu_state == MENU_NONE)
            Menu_Close();
        else
            menu_enter_sound = true;
    }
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

const MenuScreen CLASS_SCREEN{
    .draw = DrawClass,
    .cursor = &menu_class_cursor,
    .rows = std::size(CLASS_PICTURES),
    .choose = ChooseClass,
    .adjust = [](int, int) { Menu_Play(MenuSound::Change); },
};

const MenuScreen QUIT_SCREEN{.draw = DrawQuit, .prepare = PrepareQuit, .intercept = AnswerQuit};

void Menu_OpenMain() {
    if (!Menu_IsShowing())
        menu_saved_demo = std::exchange(cl_persist.demo_index, -1);
    Menu_Open(MENU_MAIN);
}

void Menu_OpenQuit() {
    if (!Menu_IsShowing() || menu_state != MENU_QUIT)
        Menu_Open(MENU_QUIT);
}
