// The search for servers on the local network, and the list of those it found.
#include "client/menu/connecting.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/host_state.h"
#include "net/net.h"
#include "net/server_list.h"
#include "platform/key_numbers.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Searches for servers through one menu screen and shows what was found on another. Opening the
// search screen starts the search, and each frame it draws also services the network until the
// search is over. It then moves on to the list if server_list has entries, or shows a notice for a
// while and goes to MENU_LAN_LINK. The list screen sorts server_list in place, so a row number is
// also the index that drawing and joining use.
constexpr double NOTHING_FOUND_SECONDS = 3;
// Empty until the first frame that finds the search over and the list empty. If that frame comes
// at 10.0, the notice stays until the first frame at 13.0 or later.
std::optional<double> search_end_time;

void StartSearch() {
    menu_enter_sound = false;
    // A time left from an earlier search would cut the notice short.
    search_end_time.reset();
    NET_ServerListCommand({.silent = true, .local = false});
}

void DrawSearch() {
    Menu_DrawTitle(MULTIPLAYER_TITLE);
    Menu_DrawField(116, 40, 12, "Searching...");
    if (NET_SearchInProgress())
        return NET_Service();
    if (!server_list.empty())
        return Menu_Open(MENU_SERVERLIST);
    if (!search_end_time)
        search_end_time = host_real_seconds;
    Menu_DrawText(72, 64, "No Zelvo servers found");
    if (host_real_seconds - *search_end_time >= NOTHING_FOUND_SECONDS)
        Menu_Open(MENU_LAN_LINK);
}

int menu_server_cursor = 0;
bool menu_servers_sorted = false;

void PrepareServers() {
    menu_server_cursor = 0;
    Menu_ForgetFailure();
    menu_servers_sorted = false;
}

void DrawServers() {
    // The exchange yields the old flag and sets it, so the sort runs once after each time the flag
    // is cleared.
    if (!std::exchange(menu_servers_sorted, true))
        std::sort(server_list.begin(), server_list.end(),
                  [](const ServerListEntry& a, const ServerListEntry& b) { return a.name.view() < b.name.view(); });
    Menu_DrawTitle(MULTIPLAYER_TITLE);
    int y = MENU_LIST_TOP;
    for (const ServerListEntry& server : server_list) {
        std::string line = Com_Format("%-15.15s %-15.15s", server.name.c_str(), server.map.c_str());
        // A server that gives no maximum is listed without its player counts.
        if (server.max_users != 0)
            line += Com_Format(" %2i/%2i", server.users, server.max_users);
        Menu_DrawAltText(16, y, line);
        y += GLYPH_SIZE;
    }
    Menu_DrawRowCursor(0, MENU_LIST_TOP + menu_server_cursor * GLYPH_SIZE);
    Menu_DrawFailure(16);
}

bool SearchAgain(int key) {
    if (key == KEY_SPACE)
        Menu_Open(MENU_SEARCH);
    return key == KEY_SPACE;
}

// Connecting to a name may search again, so the list that a failure comes back to is sorted anew.
void JoinServer(int row) {
    Menu_Play(MenuSound::Choose);
    menu_servers_sorted = false;
    Menu_Connect(server_list[row].address_text);
}

} // namespace

const MenuScreen SEARCH_SCREEN{.draw = DrawSearch, .prepare = StartSearch, .intercept = [](int) { return true; }};

// The row count is fixed at the table's limit, and is_available narrows it to the servers found so
// far.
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
