// The search for servers on the local network, and what it found.
#pragma once

#include "net/net.h"

constexpr size_t MAX_LISTED_SERVERS = 8;
constexpr size_t MAX_SERVER_NAME = 15;

struct ServerListEntry {
    FixedString<MAX_SERVER_NAME> name; // unique in the list, without regard to case
    FixedString<15> map;
    FixedString<31> address_text; // for `connect`
    int users = 0, max_users = 0;
    LanSocketDriver* lan_driver = nullptr; // null for this process's own server
    NetAddress address;
};

inline std::vector<ServerListEntry> server_list;

struct SearchOptions {
    bool silent = false; // prints nothing
    bool local = true;   // lists this process's own server too
};

// Empties the list and starts a search, which NET_Service carries on for 1.5 seconds. Nothing while one runs.
void NET_ServerListCommand(SearchOptions options = {});
bool NET_SearchInProgress();

// Without regard to case; null when there is none.
const ServerListEntry* NET_FindListedServer(std::string_view name);

// Adds an entry under a name that no other has, if there is room.
void NET_ListServer(ServerListEntry entry);

void NET_PrintServerList();
