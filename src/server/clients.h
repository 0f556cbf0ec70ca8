// A client's life on the server, from its connection to its removal, and the texts it is sent.
#pragma once

#include "server/server.h"

// Gives every pending connection a slot. One that comes between levels waits for the next with the others.
void Host_CheckForNewClients();

// Sends every client the information of the level that has just started: those of the last level, and those that
// came between levels.
void SV_ConnectAllToLevel();

// Ends a stage of the sign-on with its number, which the client answers.
void SV_WriteSignonStage(sizebuf& out, SignonStage stage);

// The first stage of the sign-on: the level and its precached names.
void SV_SendConnectInfo(ClientSlot& slot);

// Removes host_client. After a crash neither the client nor the game logic is told.
void SV_RemoveClient(bool crash);

// Sends a message reliably to every active client, past their own messages, and waits up to five seconds for it to
// arrive. A client that says goodbye meanwhile is removed, told of it unless `crash`, as by SV_RemoveClient. Returns
// the number of the others that it did not reach.
int SV_SendToAllNow(const sizebuf& message, bool crash);

// Sends what is pending and a goodbye, and removes every client.
void SV_RemoveAllClients(bool crash);

// A command whose payload is one string.
void SV_WriteText(sizebuf& out, ServerCommand command, std::string_view text);

// To host_client: console text, console commands, and console commands sent as svc_rexec. At most 1023 characters.
[[gnu::format(printf, 1, 2)]] void SV_PrintToClient(const char* format, ...);
void SV_StuffToClient(std::string_view text);
void SV_SendRexec(std::string_view text);

// Console text that is dropped when the client's message is nearly full, so that no flood of it costs a connection.
void SV_PrintIfRoom(ClientSlot& slot, std::string_view text);

// SV_PrintIfRoom to every client in the game.
[[gnu::format(printf, 1, 2)]] void SV_PrintToAll(const char* format, ...);

// Makes a slot host_client, and its entity current_player, for as long as it lives.
class ServedClient {
public:
    explicit ServedClient(ClientSlot& slot) {
        host_client = &slot;
        current_player = slot.player;
    }
    ServedClient(const ServedClient&) = delete;
    ServedClient& operator=(const ServedClient&) = delete;
    ~ServedClient() {
        host_client = previous_client;
        current_player = previous_player;
    }

private:
    ClientSlot* previous_client = host_client;
    edict* previous_player = current_player;
};
