// Connections that a menu starts.
#include "client/menu/connecting.h"

#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command_buffer.h"
#include "net/net.h"
#include "world/view.h"

namespace {

// Remembers the open screen before the menu closes for a connection, so that a failure can bring
// that screen back with the reason on it.
constexpr int FAILURE_Y = 148;

MenuState menu_return_state = MENU_NONE;

} // namespace

void Menu_Connect(std::string_view address) {
    // Has to come before Menu_Close, which resets menu_state.
    menu_return_state = menu_state;
    net_return_on_error = true;
    Menu_Close();
    Cbuf_AddText(Com_Format("connect \"%s\"\n", Com_Quotable(address).c_str()));
}

void Menu_DrawFailure(int x) {
    Menu_DrawText(x, FAILURE_Y, net_return_reason);
}

void Menu_ForgetFailure() {
    net_return_reason = "";
    net_return_on_error = false;
}

void Menu_ReturnAfterFailure() {
    // Sets the state directly instead of through Menu_Open, so the screen's prepare does not run
    // again.
    key_dest = KEYDEST_MENU;
    menu_state = menu_return_state;
}
