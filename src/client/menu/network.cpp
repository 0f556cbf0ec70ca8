// The network screens: the kind of network, the port and address, the search for servers, and what it found.
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command_buffer.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "net/net.h"
#include "net/server_list.h"
#include "platform/key_numbers.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Takes the player from the kind of network to a running connection: network, port and address, a
// search, and the list of servers found. The link screen commits the port and then connects to a
// typed address, starts the search or opens the hosting screen. The search is driven by its own
// drawing and moves on to the server list or back to the link screen. Both ways of connecting go
// through Connect, which notes the current screen so that Menu_ReturnAfterFailure can bring it
// back with the reason shown.
constexpr const char* TITLE = "gfx/p_multi.lmp";
constexpr int FAILURE_Y = 148;

// Written by Connect and read by Menu_ReturnAfterFailure.
MenuState menu_return_state = MENU_NONE;

// Called when the link or server screen is opened, so that neither shows the reason for an earlier
// failure.
void ForgetFailure() {
    net_return_reason = "";
    net_return_on_error = false;
}

// The state is noted before the menu closes, so the record cannot depend on what closing does to
// it. The command is only queued here. The temporary from Com_Quotable lives until the whole
// statement ends, so its c_str() stays valid while the text is formatted.
void Connect(std::string_view address) {
    menu_return_state = menu_state;
    net_return_on_error = true;
    Menu_Close();
    Cbuf_AddText(Com_Format("connect \"%s\"\n", Com_Quotable(address).c_str()));
}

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
// Indexed by NetworkRow, so the order of the entries must match the enum.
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

// The decrement makes the move start just before the remembered row, so that row is kept if its
// network is still available and passed over if not.
void PrepareNetworks() {
    menu_net_cursor--;
    Menu_MoveCursor(NET_SCREEN, 1);
}

void DrawNetworks() {
    Menu_DrawPlaqueAndTitle(TITLE);
    for (const NetworkKind& network : NETWORKS)
        Menu_DrawPicture(72, network.y, network.address.empty() ? network.dimmed_picture : network.picture);
    Menu_DrawNotice(134, NETWORKS[menu_net_cursor].explanation);
    // The large cursor counts from the top of the list, so IPX, row 0 here, is drawn at row 2, and
    // TCP/IP at row 3.
    Menu_DrawLargeCursor(FIRST_NETWORK_ROW + menu_net_cursor);
}

enum LinkRow { ROW_PORT, ROW_GO_ON, ROW_ADDRESS, NUM_LINK_ROWS };
constexpr int LINK_ROW_Y[NUM_LINK_ROWS] = {72, 92, 124};
// Five digits are enough for 65535, but also let 99999 be typed, so EditLink still has to compare
// with MAX_PORT.
constexpr size_t MAX_PORT_DIGITS = 5, MAX_ADDRESS_LENGTH = 21;
constexpr int MAX_PORT = 65535;
constexpr int NEVER_OPENED = -1;

int menu_link_cursor = NEVER_OPENED;
int menu_port = 0;
std::string menu_join_address;

// Over TCP/IP the first visit starts at the address, over IPX at the search row. The second test
// runs on every opening, because the player may have gone back and switched from joining to
// hosting since the cursor was left on the address.
void PrepareLink() {
    if (menu_link_cursor == NEVER_OPENED)
        menu_link_cursor = menu_net_cursor == ROW_TCPIP ? ROW_ADDRESS : ROW_GO_ON;
    if (menu_link_cursor == ROW_ADDRESS && !Menu_IsJoining())
        menu_link_cursor = ROW_GO_ON;
    menu_port = net_default_port;
    ForgetFailure();
}

void DrawLink() {
    const NetworkKind& network = NETWORKS[menu_net_cursor];
    const int left = Menu_DrawTitle(TITLE), label_x = left + GLYPH_SIZE, value_x = left + 80;
    Menu_DrawAltText(left, MENU_LIST_TOP,
                     Com_Format("%s - %s", Menu_IsJoining() ? "Join Game" : "New Game", network.name));
    Menu_DrawAltText(label_x, 52, "Address:");
    Menu_DrawText(value_x, 52, network.address);
    Menu_DrawAltText(label_x, LINK_ROW_Y[ROW_PORT], "Port");
    Menu_DrawField(value_x, LINK_ROW_Y[ROW_PORT], MAX_PORT_DIGITS + 1, std::to_string(menu_port),
                   menu_link_cursor == ROW_PORT);
    if (Menu_IsJoining()) {
        Menu_DrawAltText(label_x, LINK_ROW_Y[ROW_GO_ON], "Search for local games...");
        Menu_DrawAltText(label_x, 108, "Join game at:");
        Menu_DrawField(left + 24, LINK_ROW_Y[ROW_ADDRESS], MAX_ADDRESS_LENGTH + 1, menu_join_address,
                       menu_link_cursor == ROW_ADDRESS);
    } else {
        Menu_DrawField(left + 16, LINK_ROW_Y[ROW_GO_ON], 2, "OK");
    }
    Menu_DrawRowCursor(left, LINK_ROW_Y[menu_link_cursor]);
    Menu_DrawText(label_x, FAILURE_Y, net_return_reason);
}

// Works on a copy of the port as text. A key that would make the number too large, or that is not
// a digit, leaves menu_port alone but is still reported as taken.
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

// The stopdemo command is queued before the connect command that Connect adds, so a playing demo
// is stopped first.
void Menu_PrepareConnect() {
    Cbuf_AddText("stopdemo\n");
    net_default_port = net_port_in_use = menu_port;
}

void ChooseLink(int row) {
    if (row == ROW_PORT)
        return;
    menu_enter_sound = true;
    Menu_PrepareConnect();
    if (row == ROW_ADDRESS)
        Connect(menu_join_address);
    else
        Menu_Open(Menu_IsJoining() ? MENU_SEARCH : MENU_HOST_GAME);
}

constexpr double NOTHING_FOUND_SECONDS = 3;
// Empty until a drawing finds the search finished without a server.
std::optional<double> search_end_time;

// Cancels the sound that ChooseLink asked for, and forgets the end of the previous search, which
// would otherwise cut the message short.
void StartSearch() {
    menu_enter_sound = false;
    search_end_time.reset();
    NET_StartSearch({.silent = true, .local = false});
}

// Each drawing serves the network once while the search runs, so the search advances only as long
// as this is drawn. Afterwards it opens the list if there are servers, or else shows the message
// for three seconds: a search found finished at 100.0 returns to the link screen at 103.0.
void DrawSearch() {
    Menu_DrawTitle(TITLE);
    Menu_DrawField(116, 40, 12, "Searching...");
    if (NET_SearchInProgress())
        return NET_Service();
    if (!server_list.empty())
        return Menu_Open(MENU_SERVERLIST);
    // Set once only. If it were set at every drawing, the elapsed time would stay 0 and the
    // message would never go away.
    if (!search_end_time)
        search_end_time = host_real_seconds;
    Menu_DrawText(72, 64, "No Zelvo servers found");
    if (host_real_seconds - *search_end_time >= NOTHING_FOUND_SECONDS)
        Menu_Open(MENU_LAN_LINK);
}

int menu_server_cursor = 0;

// Starts from the top, because a new search may have found fewer servers than the old cursor
// position needs.
void PrepareServers() {
    menu_server_cursor = 0;
    ForgetFailure();
}

// A failed attempt to connect may have searched again, so the order is restored at every drawing.
void DrawServers() {
    // The list itself is sorted, not a copy, so the row under the cursor is also the index that
    // JoinServer uses.
    std::sort(server_list.begin(), server_list.end(),
              [](const ServerListEntry& a, const ServerListEntry& b) { return a.name.view() < b.name.view(); });
    Menu_DrawTitle(TITLE);
    int y = MENU_LIST_TOP;
    for (const ServerListEntry& server : server_list) {
        // Name and map are each padded or cut to 15 characters, which keeps the columns aligned.
        std::string line = Com_Format("%-15.15s %-15.15s", server.name.c_str(), server.map.c_str());
        // A server with a maximum of 0 is listed without player counts, not as 0/0.
        if (server.max_users != 0)
            line += Com_Format(" %2i/%2i", server.users, server.max_users);
        Menu_DrawAltText(16, y, line);
        y += GLYPH_SIZE;
    }
    Menu_DrawRowCursor(0, MENU_LIST_TOP + menu_server_cursor * GLYPH_SIZE);
    Menu_DrawText(16, FAILURE_Y, net_return_reason);
}

// Space starts a new search, and other keys are left to the shared handling.
bool SearchAgain(int key) {
    if (key == KEY_SPACE)
        Menu_Open(MENU_SEARCH);
    return key == KEY_SPACE;
}

// Plays the sound at once, since Connect closes the menu and there may be no next menu drawing to
// play it.
void JoinServer(int row) {
    Menu_Play(MenuSound::Choose);
    Connect(server_list[row].address_text);
}

} // namespace

const MenuScreen NET_SCREEN{
    .draw = DrawNetworks,
    .prepare = PrepareNetworks,
    .parent = MENU_MULTIPLAYER,
    .cursor = &menu_net_cursor,
    .rows = NUM_NETWORK_ROWS,
    .is_available = [](int row) { return !NETWORKS[row].address.empty(); },
    .choose = [](int) { Menu_Open(MENU_LAN_LINK); },
};

const MenuScreen LAN_LINK_SCREEN{
    .draw = DrawLink,
    .prepare = PrepareLink,
    .parent = MENU_NET,
    .cursor = &menu_link_cursor,
    .rows = NUM_LINK_ROWS,
    .is_available = [](int row) { return row != ROW_ADDRESS || Menu_IsJoining(); },
    .intercept = EditLink,
    .choose = ChooseLink,
};

// The intercept takes every key, Escape included, so the player stays here until DrawSearch opens
// another screen.
const MenuScreen SEARCH_SCREEN{.draw = DrawSearch, .prepare = StartSearch, .intercept = [](int) { return true; }};

// The row count is the largest possible list, and is_available narrows it to the servers actually
// found.
const MenuScreen SERVER_LIST_SCREEN{
    .draw = DrawServers,
    .prepare = PrepareServers,
    .parent = MENU_LAN_LINK,
    .cursor = &menu_server_cursor,
    .rows = MAX_LISTED_SERVERS,
    .is_available = [](int row) { return row < std::ssize(server_list); },
    .sideways_moves = true,
    .intercept = SearchAgain,
    .choose = JoinServer,
};

// Assigns the state directly instead of calling Menu_Open, so the prepare function that clears
// net_return_reason does not run and the screen can show why the connection failed.
void Menu_ReturnAfterFailure() {
    key_dest = KEYDEST_MENU;
    menu_state = menu_return_state;
}
