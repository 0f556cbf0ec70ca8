// The search for servers, and the list of those found.
#include "net/server_list.h"

#include "core/console.h"
#include "net/driver.h"
#include "platform/clock.h"

namespace {

// Searches for servers with two timed polls that share `search`: one has the drivers send
// requests, the other has them collect answers and prints the rows added to server_list since its
// last run. The command empties the list and schedules both. Only the receiving poll ends the
// search, after SEARCH_SECONDS, and until then another command is ignored.
constexpr double REPEAT_WITHIN = 0.5, REPEAT_DELAY = 0.75; // so the request goes out twice
constexpr double COLLECT_DELAY = 0.1, SEARCH_SECONDS = 1.5;

struct Search {
    SearchOptions options;
    double start_time;
    // Rows already printed. It serves as an index, so the list may only grow during a search.
    size_t printed = 0;
};
std::optional<Search> search;

void PrintHeader() {
    Con_Write("Server          Map             Users\n");
    Con_Write("--------------- --------------- -----\n");
}

void PrintRowsFrom(size_t first) {
    for (size_t i = first; i < server_list.size(); i++) {
        const ServerListEntry& entry = server_list[i];
        const std::string users = entry.max_users ? Com_Format(" %2i/%2i", entry.users, entry.max_users) : "";
        Con_Write("%-15.15s %-15.15s%s\n", entry.name.c_str(), entry.map.c_str(), users.c_str());
    }
}

void PrintEnd() {
    Con_Write(server_list.empty() ? "No Zelvo servers found.\n\n" : "== end list ==\n\n");
}

void FindHosts(bool send) {
    for (const NetworkDriver* driver : net_driver_table)
        if (search->options.local || driver != &loopback_driver)
            driver->find_hosts(send);
}

void NET_ServerListSendPoll() {
    // The repeat can come due after the receiving poll has ended the search, for instance after a
    // long frame.
    if (!search)
        return;
    FindHosts(true);
    // The first run, near 0 seconds, schedules a second at about 0.75, which is past 0.5 and
    // schedules no more.
    if (Sys_Seconds() - search->start_time < REPEAT_WITHIN)
        NET_SchedulePoll(NET_ServerListSendPoll, REPEAT_DELAY);
}

void NET_ServerListReceivePoll() {
    FindHosts(false);
    if (!search->options.silent)
        PrintRowsFrom(search->printed);
    search->printed = server_list.size();
    if (Sys_Seconds() - search->start_time < SEARCH_SECONDS)
        return NET_SchedulePoll(NET_ServerListReceivePoll, COLLECT_DELAY);
    if (!search->options.silent)
        PrintEnd();
    search.reset();
}

// A full name's last character runs through more values than the list has entries, so renaming ends.
std::string NextName(std::string name) {
    // "Zelvo" becomes "Zelvo0", then "Zelvo1" up to "Zelvo9", then "Zelvo90". At 15 characters
    // nothing can be appended, so the last one steps up to '~' and wraps to '0'.
    if (name.empty() || (name.size() < MAX_SERVER_NAME && name.back() >= '9'))
        name += '0';
    else
        name.back() = name.back() >= '~' || name.back() < ' ' ? '0' : static_cast<char>(name.back() + 1);
    return name;
}

} // namespace

void NET_ServerListCommand(SearchOptions options) {
    if (search)
        return;
    if (!options.silent) {
        Con_Write("Looking for Zelvo servers...\n");
        PrintHeader();
    }
    search = {options, Sys_Seconds()};
    server_list.clear();
    NET_SchedulePoll(NET_ServerListSendPoll, 0);
    NET_SchedulePoll(NET_ServerListReceivePoll, COLLECT_DELAY);
}

bool NET_SearchInProgress() {
    return search.has_value();
}

const ServerListEntry* NET_FindListedServer(std::string_view name) {
    for (const ServerListEntry& entry : server_list)
        if (Com_EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

void NET_ListServer(ServerListEntry entry) {
    // A full list drops the newcomer without a message.
    if (server_list.size() == MAX_LISTED_SERVERS)
        return;
    // Each new name is checked against the whole list again, as it may be taken too.
    while (NET_FindListedServer(entry.name))
        entry.name = NextName(entry.name.c_str());
    server_list.push_back(entry);
}

void NET_PrintServerList() {
    PrintHeader();
    PrintRowsFrom(0);
    PrintEnd();
}
