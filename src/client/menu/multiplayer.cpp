// The way to a network game: joining or hosting, the kind of network, and the port and address.
#include "client/menu/connecting.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command_buffer.h"
#include "core/numbers.h"
#include "net/net.h"

namespace {

// Leads the player towards a network game through three menu screens: join, host or set up the
// player, then the kind of network, then port and address. Each screen keeps its choice in its own
// cursor, and later screens read the earlier cursors, so the link screen learns from
// menu_mp_cursor whether the player joins and from menu_net_cursor over which network. An edited
// port stays in menu_port until ChooseLink hands it to the network code and then connects,
// searches or opens the hosting screen. The MenuScreen tables at the end tie these functions to
// the shared key handling.
enum MultiplayerRow { ROW_JOIN, ROW_NEW_GAME, ROW_SETUP, NUM_MULTIPLAYER_ROWS };
int menu_mp_cursor = ROW_JOIN;

// Still answers correctly on the later screens, because the cursor keeps the row that was chosen
// here.
bool IsJoining() {
    return menu_mp_cursor == ROW_JOIN;
}

bool HasNetwork() {
    return !net_tcpip_address.empty() || !net_ipx_address.empty();
}

void DrawMultiplayer() {
    Menu_DrawPictureList(MULTIPLAYER_TITLE, "gfx/mp_menu.lmp", menu_mp_cursor);
    if (!HasNetwork())
        Menu_DrawText(52, 148, "No Communications Available");
}

// Player setup opens without a network, while the other two rows lead on only if some address is
// known. The sound is requested in either case.
void ChooseMultiplayer(int row) {
    menu_enter_sound = true;
    if (row == ROW_SETUP)
        Menu_Open(MENU_PLAYER_SETUP);
    else if (HasNetwork())
        Menu_Open(MENU_NET);
}

// The address is a reference, so the constant table below still sees an address that is set or
// cleared at run time.
struct NetworkKind {
    const char* name;
    const std::string& address; // empty when the network is not available
    const char *picture, *dimmed_picture;
    int y;
    MenuNotice explanation;
};

// The two rows above these belong to serial links, which the engine does not have.
constexpr int FIRST_NETWORK_ROW = 2;
enum NetworkRow { ROW_IPX, ROW_TCPIP, NUM_NETWORK_ROWS };
constexpr NetworkKind NETWORKS[NUM_NETWORK_ROWS] = {
    {"IPX",
     net_ipx_address,
     "gfx/netmen3.lmp",
     "gfx/dim_ipx.lmp",
     70,
     {" Novell network LANs", " or Windows 95 DOS-box.", "", "(LAN=Local Area Network)"}},
    {"TCP/IP",
     net_tcpip_address,
     "gfx/netmen4.lmp",
     "gfx/dim_tcp.lmp",
     89,
     {" Commonly used to play", " over the Internet, but", " also used on a Local", " Area Network."}},
};
int menu_net_cursor = ROW_IPX;

// Stepping back by one and then forward tests the remembered row first. From ROW_IPX the cursor
// goes to -1, then to 0 if IPX has an address and otherwise to 1. ChooseMultiplayer requires a
// network before it opens this screen, so there is a row to land on.
void PrepareNetworks() {
    menu_net_cursor--;
    Menu_MoveCursor(NET_SCREEN, 1);
}

void DrawNetworks() {
    Menu_DrawPlaqueAndTitle(MULTIPLAYER_TITLE);
    for (const NetworkKind& network : NETWORKS)
        Menu_DrawPicture(MENU_LIST_LEFT, network.y, network.address.empty() ? network.dimmed_picture : network.picture);
    Menu_DrawNotice(134, NETWORKS[menu_net_cursor].explanation);
    Menu_DrawLargeCursor(FIRST_NETWORK_ROW + menu_net_cursor);
}

enum LinkRow { ROW_PORT, ROW_GO_ON, ROW_ADDRESS, NUM_LINK_ROWS };
constexpr int LINK_ROW_Y[NUM_LINK_ROWS] = {72, 92, 124};
constexpr size_t MAX_PORT_DIGITS = 5, MAX_ADDRESS_LENGTH = 21;
constexpr int MAX_PORT = 65535;
constexpr int NEVER_OPENED = -1;

int menu_link_cursor = NEVER_OPENED;
int menu_port = 0;
std::string menu_join_address;

// The first opening picks a starting row, and later ones keep the last row. Hosting has no address
// row, so a first visit for a new game over TCP/IP goes from NEVER_OPENED to ROW_ADDRESS and on to
// ROW_GO_ON. The port is reloaded each time, which drops an edit that was never confirmed.
void PrepareLink() {
    if (menu_link_cursor == NEVER_OPENED)
        menu_link_cursor = menu_net_cursor == ROW_TCPIP ? ROW_ADDRESS : ROW_GO_ON;
    if (menu_link_cursor == ROW_ADDRESS && !IsJoining())
        menu_link_cursor = ROW_GO_ON;
    menu_port = net_default_port;
    Menu_ForgetFailure();
}

void DrawLink() {
    const NetworkKind& network = NETWORKS[menu_net_cursor];
    const int left = Menu_DrawTitle(MULTIPLAYER_TITLE), label_x = left + GLYPH_SIZE, value_x = left + 80;
    Menu_DrawAltText(left, MENU_LIST_TOP, Com_Format("%s - %s", IsJoining() ? "Join Game" : "New Game", network.name));
    Menu_DrawAltText(label_x, 52, "Address:");
    Menu_DrawText(value_x, 52, network.address);
    Menu_DrawAltText(label_x, LINK_ROW_Y[ROW_PORT], "Port");
    Menu_DrawField(value_x, LINK_ROW_Y[ROW_PORT], MAX_PORT_DIGITS + 1, std::to_string(menu_port),
                   menu_link_cursor == ROW_PORT);
    if (IsJoining()) {
        Menu_DrawAltText(label_x, LINK_ROW_Y[ROW_GO_ON], "Search for local games...");
        Menu_DrawAltText(label_x, 108, "Join game at:");
        Menu_DrawField(left + 24, LINK_ROW_Y[ROW_ADDRESS], MAX_ADDRESS_LENGTH + 1, menu_join_address,
                       menu_link_cursor == ROW_ADDRESS);
    } else {
        Menu_DrawField(left + 16, LINK_ROW_Y[ROW_GO_ON], 2, "OK");
    }
    Menu_DrawRowCursor(left, LINK_ROW_Y[menu_link_cursor]);
    Menu_DrawFailure(label_x);
}

// The port is edited as text and read back after each key. With 6553 in the field, a further 6
// gives 65536, which is above MAX_PORT, so 6553 stays, yet the key still counts as taken.
bool EditLink(int key) {
    if (menu_link_cursor == ROW_ADDRESS)
        return Menu_EditField(menu_join_address, MAX_ADDRESS_LENGTH, key);
    std::string digits = std::to_string(menu_port);
    if (menu_link_cursor != ROW_PORT || !Menu_EditField(digits, MAX_PORT_DIGITS, key))
        return false;
    if (const int port = Com_DecimalInt(digits); port <= MAX_PORT) // whatever is not a digit is left unread
        menu_port = port;
    return true;
}

// Copies the edited port to the network code, which must happen before ChooseLink connects or
// moves on.
void Menu_PrepareConnect() {
    Cbuf_AddText("stopdemo\n");
    net_default_port = net_port_in_use = menu_port;
}

// Enter on the port row does nothing, not even a sound, since that row is only for typing.
void ChooseLink(int row) {
    if (row == ROW_PORT)
        return;
    menu_enter_sound = true;
    Menu_PrepareConnect();
    if (row == ROW_ADDRESS)
        Menu_Connect(menu_join_address);
    else
        Menu_Open(IsJoining() ? MENU_SEARCH : MENU_HOST_GAME);
}

} // namespace

const MenuScreen MULTIPLAYER_SCREEN{
    .draw = DrawMultiplayer,
    .parent = MENU_MAIN,
    .cursor = &menu_mp_cursor,
    .rows = NUM_MULTIPLAYER_ROWS,
    .choose = ChooseMultiplayer,
};

const MenuScreen NET_SCREEN{
    .draw = DrawNetworks,
    .prepare = PrepareNetworks,
    .parent = MENU_MULTIPLAYER,
    .cursor = &menu_net_cursor,
    .rows = NUM_NETWORK_ROWS,
    .is_available = [](int row) { return !NETWORKS[row].address.empty(); },
    .choose = [](int) { Menu_Open(MENU_LAN_LINK); },
};

// Hiding the address row while hosting matches PrepareLink, which moves the cursor off it, and
// DrawLink, which does not draw it.
const MenuScreen LAN_LINK_SCREEN{
    .draw = DrawLink,
    .prepare = PrepareLink,
    .parent = MENU_NET,
    .cursor = &menu_link_cursor,
    .rows = NUM_LINK_ROWS,
    .is_available = [](int row) { return row != ROW_ADDRESS || IsJoining(); },
    .intercept = EditLink,
    .choose = ChooseLink,
};
