// A player's name, colours and chat, and the commands that act on players.
#include "host/commands.h"

#include "client/client.h"
#include "client/cvars.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/tokenizer.h"
#include "server/clients.h"
#include "server/game_calls.h"

#include <numeric>
#include <utility>

namespace {

constexpr size_t MAX_NAME_LENGTH = 15;
constexpr size_t MAX_CHAT_LENGTH = 62;
constexpr int MAX_PLAYER_COLOR = 13;

bool IsLocal() {
    return cmd_origin == CommandOrigin::Local;
}

int ColorOfWord(int index) {
    return std::min(Com_DecimalInt(Cmd_Arg(index)) & (SUIT_COLOR_COUNT - 1), MAX_PLAYER_COLOR);
}

ClientSlot* SlotNamed(std::string_view name, bool listening) {
    for (ClientSlot& slot : SV_Slots()) {
        if (slot.active && (SV_HearsChat(slot) || !listening) && Com_EqualsNoCase(slot.name, name))
            return &slot;
    }
    return nullptr;
}

// Between levels nobody has an entity, and a player's team is the one that its colours give it as it enters.
float TeamOf(const ClientSlot& slot) {
    return sv_state.active ? slot.player->fields.team : static_cast<float>(slot.colors % SUIT_COLOR_COUNT + 1);
}

ClientSlot* SlotNumbered(int number) {
    const bool exists = number >= 1 && number <= sv_persist.max_clients && sv_persist.clients[number - 1].active;
    return exists ? &sv_persist.clients[number - 1] : nullptr;
}

// The command's arguments after a prefix.
std::string ChatLine(std::string line) {
    std::string_view text = Cmd_ArgString();
    if (text.starts_with('"'))
        text = text.substr(1, std::max<size_t>(text.size(), 2) - 2);
    line += text;
    return line.substr(0, MAX_CHAT_LENGTH) + '\n';
}

void Host_SendChat(bool team_only) {
    if ((!sys_dedicated_mode && Host_ForwardIfLocal()) || Cmd_ArgCount() < 2)
        return;

    // The first byte makes a client play the talk sound.
    const std::string line =
        ChatLine(IsLocal() ? Com_Format("\1<%s> ", hostname.text) : Com_Format("\1%s: ", host_client->name.c_str()));
    const bool to_all = IsLocal() || !team_only || !teamplay.IsOn();
    for (ClientSlot& slot : SV_Slots()) {
        if (SV_HearsChat(slot) && (to_all || TeamOf(slot) == TeamOf(*host_client)))
            SV_PrintIfRoom(slot, line);
    }
    Sys_ConsoleWrite("%s", line.c_str() + 1);
}

// The raw text after the first `count` arguments.
std::string TextAfterArguments(int count) {
    std::string_view text = Cmd_ArgString();
    while (count-- > 0)
        COM_NextToken(text);
    return {std::find_if_not(text.begin(), text.end(), Com_IsBlank), text.end()};
}

} // namespace

void Host_NameCommand() {
    Con_DevWrite("\"name\" is \"%s\"\n", cl_name.text);
    if (Cmd_ArgCount() == 1)
        return Con_Write("\"name\" is \"%s\"\n", cl_name.text);

    // A name ends up between quotation marks, on command lines and in the configuration.
    const std::string name =
        Com_Quotable(Cmd_ArgCount() == 2 ? Cmd_Arg(1) : Cmd_ArgString()).substr(0, MAX_NAME_LENGTH);
    if (IsLocal()) {
        if (name == cl_name.text)
            return;
        Cvar_Set(cl_name.name, name);
        // The name as it was cut, since the whole line may not fit the message to the server.
        if (CL_IsConnected()) {
            Cmd_SplitLine(Com_Format("name \"%s\"", name.c_str()));
            Cmd_SendToServer();
        }
        return;
    }

    ClientSlot& slot = *host_client;
    Con_DevWrite("host_client->name is '%s'\n", slot.name.c_str());
    if (!slot.name.empty() && slot.name != "unconnected" && slot.name != name)
        Con_Write("%s renamed to %s\n", slot.name.c_str(), name.c_str());
    slot.name = name;
    // Between levels there is no entity to name, and each client is sent every name as it signs on to the next.
    if (!sv_state.active)
        return;
    slot.player->fields.net_name = PR_LendString(slot.name.c_str());
    Con_DevWrite("Sending new name to server...\n");
    slot.name_changed = true;
}

void Host_ColorCommand() {
    if (Cmd_ArgCount() == 1) {
        const int colors = Com_TruncateToInt(cl_color.value);
        Con_Write("\"color\" is \"%i %i\"\n", colors / SUIT_COLOR_COUNT, colors % SUIT_COLOR_COUNT);
        return Con_Write("color <0-13> [0-13]\n");
    }

    const int bottom = ColorOfWord(Cmd_ArgCount() == 2 ? 1 : 2);
    const int colors = ColorOfWord(1) * SUIT_COLOR_COUNT + bottom;
    if (IsLocal()) {
        Cvar_SetNumber(cl_color.name, static_cast<float>(colors));
        if (CL_IsConnected())
            Cmd_SendToServer();
        return;
    }
    host_client->colors = colors;
    if (!sv_state.active)
        return;
    host_client->colors_changed = true;
    current_player->fields.team = static_cast<float>(bottom + 1);
}

void Host_SayCommand() {
    Host_SendChat(false);
}

void Host_SayTeamCommand() {
    Host_SendChat(true);
}

void Host_TellCommand() {
    if (Host_ForwardIfLocal() || Cmd_ArgCount() < 3)
        return;
    if (ClientSlot* listener = SlotNamed(Cmd_Arg(1), true))
        SV_PrintIfRoom(*listener, ChatLine(Com_Format("%s: ", host_client->name.c_str())));
}

void Host_KillCommand() {
    if (Host_ForwardIfLocal())
        return;
    // Once a frame, so that a burst of these cannot make the game logic overflow everybody's messages.
    if (std::exchange(host_client->last_killed, host_real_seconds) == host_real_seconds)
        return;
    // Before `spawn` the entity may be what the slot's last player left behind.
    if (host_client->entered && current_player->fields.health > 0)
        SV_CallAs(*current_player, progs_globals.kill_function);
    else
        SV_PrintToClient("Can't suicide -- allready dead!\n");
}

void Host_PauseCommand() {
    if (Host_ForwardIfLocal())
        return;
    if (!pausable.IsOn())
        return SV_PrintToClient("Pause not allowed.\n");
    sv_state.paused = !sv_state.paused;
    sv_state.pause_changed = true;
    SV_PrintToAll("%s %s the game\n", current_player->fields.net_name.c_str(), sv_state.paused ? "paused" : "unpaused");
}

void Host_PingCommand() {
    if (Host_ForwardIfLocal())
        return;
    SV_PrintToClient("Client ping times:\n");
    for (const ClientSlot& slot : SV_Slots()) {
        if (!slot.active)
            continue;
        const float mean = std::accumulate(slot.ping_samples.begin(), slot.ping_samples.end(), 0.0f) / NUM_PING_SAMPLES;
        SV_PrintToClient("%4i %s\n", Com_TruncateToInt(mean * 1000), slot.name.c_str());
    }
}

void Host_KickCommand() {
    if (IsLocal() && !sv_state.active && !Host_KeepsClientsBetweenLevels())
        return Cmd_SendToServer();
    if ((!IsLocal() && progs_globals.deathmatch != 0) || Cmd_ArgCount() < 2)
        return;

    const bool by_number = Cmd_ArgCount() > 2 && Cmd_Arg(1) == "#";
    ClientSlot* target = by_number ? SlotNumbered(Com_ParseInt(Cmd_Arg(2))) : SlotNamed(Cmd_Arg(1), false);
    if (!target || (!IsLocal() && target == host_client))
        return;

    const char* kicker = !IsLocal() ? host_client->name.c_str() : sys_dedicated_mode ? "Console" : cl_name.text;
    const std::string reason = TextAfterArguments(by_number ? 2 : 1);
    const ServedClient served(*target);
    if (reason.empty())
        SV_PrintToClient("Kicked by %s\n", kicker);
    else
        SV_PrintToClient("Kicked by %s: %s\n", kicker, reason.c_str());
    SV_RemoveClient(false);
}
