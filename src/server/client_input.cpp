// Reading the clients' messages: moves, and the few commands that they may run.
#include "server/client_input.h"

#include "core/command.h"
#include "core/console.h"
#include "server/clients.h"
#include "server/player_move.h"
#include "server/progs/edict.h"
#include "world/cvars.h"

namespace {

constexpr std::string_view CLIENT_COMMANDS[] = {"status",   "god",  "notarget", "fly",  "name",  "noclip", "say",
                                                "say_team", "tell", "color",    "kill", "pause", "spawn",  "begin",
                                                "prespawn", "kick", "ping",     "give", "ban"};

void SV_ReadMoveMessage(ClientSlot& slot) {
    EdictFields& fields = slot.player->fields;
    const float sent_after = InMsg_Float();
    const auto read_angle = impaim.IsOn() ? InMsg_Float : InMsg_Angle;
    const Vec3 view_angle{read_angle(), read_angle(), read_angle()};
    const auto read_speed = [] { return static_cast<float>(InMsg_Short()); };
    const MoveCommand move{read_speed(), read_speed(), read_speed()};
    const int buttons = InMsg_Byte();
    const int impulse = InMsg_Byte();
    if (inmsg_overrun)
        return;

    slot.ping_samples[slot.ping_count++ % NUM_PING_SAMPLES] = static_cast<float>(sv_state.time - sent_after);
    slot.move = move;
    if (IsFinite(view_angle))
        fields.view_angle = view_angle;
    fields.button_attack = buttons & BUTTON_ATTACK ? 1 : 0;
    fields.button_jump = buttons & BUTTON_JUMP ? 1 : 0;
    if (impulse != 0)
        fields.impulse = static_cast<float>(impulse);
}

// A command that is not registered, as `ban` without a network, must not fall through to an alias of its name.
bool IsClientCommand(std::string_view word) {
    const auto is_word = [&](std::string_view command) { return Com_EqualsNoCase(command, word); };
    return std::any_of(std::begin(CLIENT_COMMANDS), std::end(CLIENT_COMMANDS), is_word) && Cmd_RunsAsCommand(word);
}

void RunStringCommand(const ClientSlot& slot, const std::string& line) {
    Cmd_SplitLine(line);
    if (!IsClientCommand(Cmd_Arg(0)))
        return Con_DevWrite("%s tried to %s\n", slot.name.c_str(), line.c_str());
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
        } else if (!slot.spawned) {
            slot.move = {};
        } else if (SV_IsRunning()) {
            SV_ApplyPlayerInput(*slot.player, slot.move);
        }
    }
}
