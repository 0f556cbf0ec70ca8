// Clients come and go, and are sent texts.
#include "server/clients.h"

#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "platform/clock.h"
#include "server/client_input.h"
#include "server/progs/progs.h"

#include <algorithm>
#include <utility>

namespace {

// Takes accepted connections into client slots, starts their sign-on, queues texts for them, and
// takes them out again. A slot filled while a level runs gets its parameters and the level's
// information at once; one filled between levels is marked as waiting, and SV_ConnectAllToLevel
// finishes the work. Most output gathers in the slot's own message, whereas SV_SendToAllNow goes
// straight to the sockets. Removal works on host_client, so code that walks the slots wraps each
// removal in a ServedClient.
constexpr int NO_FRAGS_SENT = -999999;
constexpr int RESERVED_ROOM = 2048; // of a client's message, kept free of text that can be done without
constexpr double FLUSH_SECONDS = 3, SEND_TO_ALL_SECONDS = 5;

// The names go out without a count, so an empty string ends the list. Entry 0 is skipped: a list
// of three sends its second and third names, then the terminator.
void PutNames(sizebuf& out, const PrecacheList& list) {
    for (const std::string& name : list.Names().subspan(1))
        SZ_PutString(out, name);
    SZ_PutString(out, "");
}

// The program leaves its result in the spawn_parm globals, so it has to run before they are
// copied. With a loaded game it isn't run, and the parameters passed in are kept.
void GiveSpawnParameters(ClientSlot& slot, const SpawnParameters& loaded) {
    if (!sv_state.load_game)
        PR_ExecuteProgram(progs_globals.new_parms_function);
    slot.spawn_parameters = sv_state.load_game ? loaded : progs_globals.spawn_parm;
}

// Between levels the client waits with the others, and has its parameters and the level's information when the
// next level starts.
void SV_PrepareClientSlot(ClientSlot& slot, zsocket& socket) {
    Con_DevWrite("Client %s connected\n", socket.address_text.c_str());
    // Both values are read before the slot is wiped below, which would lose them.
    const SpawnParameters loaded = slot.spawn_parameters;
    edict* const waiting_player = slot.player; // the one that the level which failed to load gave the slot
    slot = {};
    slot.active = true;
    slot.socket = &socket;
    slot.name = "unconnected";
    // Entity 0 is the world, so slot 0 plays entity 1, slot 1 entity 2, and so on.
    slot.player = sv_state.active ? &sv_edicts[SV_SlotIndex(slot) + 1] : waiting_player;
    net_active_count++;

    slot.awaits_level = !sv_state.active;
    if (slot.awaits_level)
        return;
    GiveSpawnParameters(slot, loaded);
    SV_SendConnectInfo(slot);
}

void SayGoodbye(ClientSlot& slot) {
    // While an earlier reliable message is still on its way nothing more can be sent, and the
    // client is removed without a goodbye.
    if (NET_ReliableReady(slot.socket)) {
        // What overflowed is of no more use, and emptying it makes room for the goodbye.
        if (slot.message.overflowed)
            SZ_Reset(slot.message);
        SZ_PutByte(slot.message, svc_disconnect);
        NET_SendMessage(slot.socket, slot.message);
    }
    if (sv_state.active && slot.spawned) {
        // The program's disconnect function finds the leaving player in self. The old value is put
        // back because a removal can happen while other game logic has its own self set.
        const EntityRef outer_self = progs_globals.self_entity;
        progs_globals.self_entity = *slot.player;
        PR_ExecuteProgram(progs_globals.disconnect_function);
        progs_globals.self_entity = outer_self;
    }
    Sys_ConsoleWrite("Client %s removed\n", slot.name.c_str());
}

void ClearScore(sizebuf& out, int index) {
    SZ_PutByte(out, svc_updatename);
    SZ_PutByte(out, index);
    SZ_PutString(out, "");
    SZ_PutByte(out, svc_updatefrags);
    SZ_PutByte(out, index);
    SZ_PutShort(out, 0);
    SZ_PutByte(out, svc_updatecolors);
    SZ_PutByte(out, index);
    SZ_PutByte(out, 0);
}

// False while the message has to wait for the one before it to arrive.
bool TryFlush(ClientSlot& slot) {
    // Slots with nothing to deliver count as flushed, so that FlushMessages doesn't wait for them.
    if (!slot.active || slot.message.length == 0 || slot.message.overflowed)
        return true;
    if (!NET_ReliableReady(slot.socket))
        return NET_GetMessage(slot.socket) == NetResult::Failed;
    NET_SendMessage(slot.socket, slot.message);
    SZ_Reset(slot.message);
    return true;
}

void FlushMessages() {
    // One deadline is shared by all clients. It is tested after a round, so each slot gets at
    // least one try.
    const double deadline = Sys_Seconds() + FLUSH_SECONDS;
    for (;;) {
        bool flushed = true;
        // The &= doesn't short-circuit: a client that has to wait doesn't keep those after it from
        // being tried in the same round.
        for (ClientSlot& slot : SV_Slots())
            flushed &= TryFlush(slot);
        if (flushed || Sys_Seconds() > deadline)
            return;
        Sys_Nap();
    }
}

} // namespace

void Host_CheckForNewClients() {
    while (zsocket* socket = NET_AcceptNewConnection()) {
        const std::span<ClientSlot> slots = SV_Slots().first(static_cast<size_t>(SV_PlayerRoom()));
        const auto unused =
            std::find_if(slots.begin(), slots.end(), [](const ClientSlot& slot) { return !slot.active; });
        if (unused == slots.end())
            Sys_Fatal("Host_CheckForNewClients: no free clients");
        SV_PrepareClientSlot(*unused, *socket);
    }
}

void SV_ConnectAllToLevel() {
    for (ClientSlot& slot : SV_Slots()) {
        if (!slot.active)
            continue;
        // Only clients that came between levels get parameters here; the others go on with those
        // they already hold. Clearing the flag in the same step keeps this from being repeated at
        // the next level.
        if (std::exchange(slot.awaits_level, false))
            GiveSpawnParameters(slot, slot.spawn_parameters);
        SV_SendConnectInfo(slot);
    }
}

void SV_WriteSignonStage(sizebuf& out, SignonStage stage) {
    SZ_PutByte(out, svc_signonnum);
    SZ_PutByte(out, stage);
}

void SV_SendConnectInfo(ClientSlot& slot) {
    const EdictFields& world = sv_edicts[0].fields;
    sizebuf& out = slot.message;
    SV_WriteText(out, svc_print, Com_Format("\2\nVERSION %4.2f SERVER (%i CRC)\n", ENGINE_VERSION, progs_file_crc));

    SZ_PutByte(out, svc_serverinfo);
    SZ_PutLong(out, PROTOCOL_VERSION);
    SZ_PutByte(out, sv_persist.max_clients);
    // Coop wins when both variables are on, and a game with neither is announced as coop too.
    SZ_PutByte(out, !coop.IsOn() && deathmatch.IsOn() ? GAME_DEATHMATCH : GAME_COOP);
    SZ_PutString(out, world.message.view().substr(0, MAX_MESSAGE_STRING));
    PutNames(out, sv_state.precached_models);
    PutNames(out, sv_state.precached_sounds);

    SZ_PutByte(out, svc_cdtrack);
    SZ_PutByte(out, Com_TruncateToInt(world.sounds));
    SZ_PutByte(out, Com_TruncateToInt(world.sounds)); // the track to loop
    SZ_PutByte(out, svc_setview);
    SZ_PutShort(out, NUM_FOR_EDICT(*slot.player));
    SV_WriteSignonStage(out, SIGNON_LEVEL);

    // The sign-on starts afresh, also for a client that played the last level. Until it has
    // spawned again, its removal doesn't run the program's disconnect function.
    slot.send_signon = true;
    slot.signon_sent.reset();
    slot.entered = slot.spawned = false;
}

void SV_RemoveClient(bool crash) {
    // The goodbye comes first, since it needs the socket, the name and the spawned flag that are
    // cleared below.
    ClientSlot& slot = *host_client;
    if (!crash)
        SayGoodbye(slot);

    NET_CloseSocket(slot.socket);
    slot.socket = nullptr;
    slot.active = slot.spawned = slot.name_changed = slot.colors_changed = false;
    slot.name = "";
    slot.last_sent_frags = NO_FRAGS_SENT;
    net_active_count--;

    // Between levels no client holds a scoreboard: each is sent the whole of it as it signs on to the next level.
    for (ClientSlot& other : SV_Slots()) {
        if (other.active && sv_state.active)
            ClearScore(other.message, SV_SlotIndex(slot));
    }
}

int SV_SendToAllNow(const sizebuf& message, bool crash) {
    std::vector<zsocket*> sockets;
    for (const ClientSlot& slot : SV_Slots()) {
        if (slot.active)
            sockets.push_back(slot.socket);
    }
    const SentToAll sent = NET_SendToAll(sockets, message, SEND_TO_ALL_SECONDS, SV_SaysGoodbye);
    // A player may quit at the moment a match ends and the next level is announced.
    for (ClientSlot& slot : SV_Slots()) {
        // Removal waits until NET_SendToAll has returned, so no socket is closed while it is still
        // in use there. Inactive slots are passed over.
        if (slot.active && std::find(sent.gone.begin(), sent.gone.end(), slot.socket) != sent.gone.end()) {
            const ServedClient served(slot);
            SV_RemoveClient(crash);
        }
    }
    return sent.missed;
}

void SV_RemoveAllClients(bool crash) {
    // The goodbye bypasses the slots' own messages, so what is pending there has to leave first.
    FlushMessages();
    MessageBuffer<1> goodbye;
    SZ_PutByte(goodbye, svc_disconnect);
    if (const int missed = SV_SendToAllNow(goodbye, crash))
        Con_Write("Host_ShutdownServer: NET_SendToAll failed for %i clients\n", missed);

    for (ClientSlot& slot : SV_Slots()) {
        // Clients that left during the send above are already inactive and must not be removed
        // twice.
        if (slot.active) {
            const ServedClient served(slot);
            SV_RemoveClient(crash);
        }
    }
    std::fill_n(sv_persist.clients, sv_persist.slot_limit, ClientSlot{});
}

void SV_WriteText(sizebuf& out, ServerCommand command, std::string_view text) {
    SZ_PutByte(out, command);
    SZ_PutString(out, text);
}

void SV_PrintToClient(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    SV_WriteText(host_client->message, svc_print, text);
}

void SV_StuffToClient(std::string_view text) {
    SV_WriteText(host_client->message, svc_stufftext, text.substr(0, MAX_FORMATTED_LENGTH));
}

void SV_SendRexec(std::string_view text) {
    SV_WriteText(host_client->message, svc_rexec, text.substr(0, MAX_FORMATTED_LENGTH));
}

void SV_PrintIfRoom(ClientSlot& slot, std::string_view text) {
    // A text of 100 characters needs 2148 bytes of room. The command byte and the terminator come
    // out of the reserve.
    if (slot.message.Room() - std::ssize(text) >= RESERVED_ROOM)
        SV_WriteText(slot.message, svc_print, text);
}

void SV_PrintToAll(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    for (ClientSlot& slot : SV_Slots()) {
        if (slot.IsInGame())
            SV_PrintIfRoom(slot, text);
    }
}
