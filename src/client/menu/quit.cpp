// The question before the program is left, drawn over whichever screen was showing.
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command.h"
#include "core/random.h"
#include "platform/key_numbers.h"
#include "world/view.h"

#include <utility>

namespace {

// Asks whether to quit, with a randomly picked message over the screen that was showing.
// PrepareQuit remembers that screen, DrawQuit keeps drawing it beneath the message, and AnswerQuit
// either quits or goes back to it.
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

// Must run while menu_state still names the screen being left. The cast to an unsigned type comes
// before the remainder, so even a negative random number gives a valid index.
void PrepareQuit() {
    menu_quit_previous = Menu_IsShowing() ? menu_state : MENU_NONE;
    menu_quit_message = static_cast<size_t>(Com_Random()) % std::size(QUIT_MESSAGES);
}

// The screen beneath is drawn with menu_state set to its own state, and whatever state it leaves
// becomes the one to return to. If the search opens the server list meanwhile, answering no leads
// to the list.
void DrawQuit() {
    if (menu_quit_previous != MENU_NONE) {
        menu_state = menu_quit_previous;
        Menu_Screen(menu_state).draw();
        menu_quit_previous =
            std::exchange(menu_state, MENU_QUIT); // the search moves on to other screens as it is drawn
    }
    Menu_DrawNotice(76, QUIT_MESSAGES[menu_quit_message]);
}

// Takes every key, so nothing reaches the screen beneath. That screen is restored without being
// reopened, which keeps its cursor and edits.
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

const MenuScreen QUIT_SCREEN{.draw = DrawQuit, .prepare = PrepareQuit, .intercept = AnswerQuit};

// Opening the question over itself would record MENU_QUIT as the screen beneath, and DrawQuit
// would then call itself without end. The state alone is not enough to test, since it can still be
// MENU_QUIT after the menu is left.
void Menu_OpenQuit() {
    if (!Menu_IsShowing() || menu_state != MENU_QUIT)
        Menu_Open(MENU_QUIT);
}
