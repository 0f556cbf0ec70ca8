// Reading the clients' messages: moves, and the few commands that they may run.
#include "server/client_input.h"

#include "core/command.h"
#include "core/console.h"
#include "server/clients.h"
#include "server/player_move.h"
#include "server/progs/edict.h"
#include "world/cvars.h"

namespace {

// What a command of a client needs besides the connection. Between levels there is no level and no sign-on.
enum class Needs { Connection, Level, SignOn };

struct ClientCommand {
    std::string_view name;
    Needs needs;
};

constexpr ClientCommand CLIENT_COMMANDS[] = {
    {"status", Needs::Connection}, {"god", Needs::Level},           {"notarget", Needs::Level},
    {"fly", Needs::Level},         {"name", Needs::Connection},     {"noclip", Needs::Level},
    {"say", Needs::Connection},    {"say_team", Needs::Connection}, {"tell", Needs::Connection},
    {"color", Needs::Connection},  {"kill", Needs::Level},          {"pause", Needs::Level},
    {"spawn", Needs::SignOn},      {"begin", Needs::SignOn},        {"prespawn", Needs::SignOn},
    {"kick", Needs::Level},        {"ping", Needs::Connection},     {"give", Needs::Level},
    {"ban", Needs::Connection},
};

struct ClientMove {
    float sent_after;
    Vec3 view_angle;
    MoveCommand move;
    int buttons, impulse;
};

ClientMove ReadMove() {
    ClientMove read{};
    read.sent_after = InMsg_Float();
    const auto read_angle = impaim.IsOn() ? InMsg_Float : InMsg_Angle;
    read.view_angle = {read_angle(), read_angle(), read_angle()};
    const auto read_speed = [] { return static_cast<float>(InMsg_Short()); };
    read.move = {read_speed(), read_speed(), read_speed()};
    read.buttons = InMsg_Byte();
    read.impulse = InMsg_Byte();
    return read;
}

void SV_ReadMoveMessage(ClientSlot& slot) {
    const ClientMove read = ReadMove();
    // Between levels there is no player to move: this is a late one of the last level.
    if (inmsg_overrun || !sv_state.active)
        return;

    EdictFields& fields = slot.player->fields;
    slot.ping_samples[slot.ping_count++ % NUM_PING_SAMPLES] = static_cast<float>(sv_state.time - read.sent_after);
    slot.move = read.move;
    if (IsFinite(read.view_angle))
        fields.view_angle = read.view_angle;
    fields.button_attack = read.buttons & BUTTON_ATTACK ? 1 : 0;
    fields.button_jump = read.buttons & BUTTON_JUMP ? 1 : 0;
    if (read.impulse != 0)
        fields.impulse = static_cast<float>(read.impulse);
}

// A command that is not registered, as `ban` without a network, must not fall through to an alias of its name.
const ClientCommand* FindClientCommand(std::string_view word) {
    const auto is_word = [&](const ClientCommand& command) { return Com_EqualsNoCase(command.name, word); };
    const auto found = std::find_if(std::begin(CLIENT_COMMANDS), std::end(CLIENT_COMMANDS), is_word);
    return found != std::end(CLIENT_COMMANDS) && Cmd_RunsAsCommand(word) ? found : nullptr;
}

void RunStringCommand(const ClientSlot& slot, const std::string& line) {
    Cmd_SplitLine(line);
    const ClientCommand* const command = FindClientCommand(Cmd_Arg(0));
    if (!command)
        return Con_DevWrite("%s tried to %s\n", slot.name.c_str(), line.c_str());
    if (!sv_state.active && command->needs == Needs::Level)
        return SV_PrintToClient("No level is running, so \"%s\" does nothing.\n", Cmd_Arg(0).c_str());
    // A late answer to the last level's sign-on: the next level asks again.
    if (!sv_state.active && command->needs == Needs::SignOn)
        return;
    Cmd_RunLine(line, CommandOrigin::Client);
}

// These two return false when the client is to be removed.
bool ParseMessage(ClientSlot& slot) {
    InMsg_Rewind();
    while (slot.active) {
        if (inmsg_overrun) {
            Sys_ConsoleWrite("SV_ReadClientMessage: badread\n");
            return false;
        }
        switch (const int command = InMsg_Char()) {
        case -1: return true;
        case clc_nop: Sys_ConsoleWrite("clc_nop\n"); break;
        case clc_disconnect: return false;
        case clc_movement: SV_ReadMoveMessage(slot); break;
        case clc_stringcommand: RunStringCommand(slot, InMsg_String()); break;
        default: Sys_ConsoleWrite("SV_ReadClientMessage: unknown command char, val %d\n", command); return false;
        }
    }
    return false;
}

bool SV_ReadClientMessage(ClientSlot& slot) {
    for (;;) {
        const NetResult result = NET_GetMessage(slot.socket);
        if (result == NetResult::Nothing)
            return true;
        if (result == NetResult::Failed) {
            Sys_ConsoleWrite("SV_ReadClientMessage: NET_GetMessage failed\n");
            return false;
        }
        if (!ParseMessage(slot))
            return false;
    }
}

} // namespace

void SV_ServiceClients() {
    for (ClientSlot& slot : SV_Slots()) {
        if (!slot.active)
            continue;
        const ServedClient served(slot);
        if (!SV_ReadClientMessage(slot)) {
            if (slot.active)
                SV_RemoveClient(false);
        } else if (!slot.spawned || !sv_state.active) {
            slot.move = {};
        } else if (SV_IsRunning()) {
            SV_ApplyPlayerInput(*slot.player, slot.move);
        }
    }
}

bool SV_SaysGoodbye() {
    InMsg_Rewind();
    while (!inmsg_overrun) {
        switch (InMsg_Char()) {
        case clc_disconnect: return true;
        case clc_nop: break;
        case clc_movement: ReadMove(); break;
        case clc_stringcommand: InMsg_String(); break;
        default: return false; // the end, or what SV_ServiceClients would remove the client for
        }
    }
    return false;
}
