// The three commands with which a client works its way into a level.
#include "host/commands.h"

#include "core/command.h"
#include "core/console.h"
#include "server/clients.h"
#include "server/game_calls.h"
#include "server/snapshot.h"
#include "server/transmit.h"

namespace {

// Prespawn starts the sign-on data from the beginning, spawn puts the player into the level and
// writes the level's current state to the client's message, and begin marks the client as spawned.
// All three work on host_client and are turned away when they come from the local console. Two
// flags keep the order: begin does nothing until spawn has set entered, and once begin has set
// spawned, the other two are refused.
bool RefuseAtConsole(const char* command) {
    if (cmd_origin != CommandOrigin::Local)
        return false;
    Con_Write("%s is not valid from the console\n", command);
    return true;
}

void PutNewPlayerInGame(ClientSlot& slot) {
    edict& player = *slot.player;
    ED_ClearFields(player);
    player.fields.colormap = static_cast<float>(NUM_FOR_EDICT(player));
    // Teams count from 1: a remainder of 0 gives team 1, and a remainder of 4 gives team 5.
    player.fields.team = static_cast<float>(slot.colors % SUIT_COLOR_COUNT + 1);
    player.fields.net_name = PR_LendString(slot.name.c_str());

    // The parameters must be in the globals before the two program functions below run, since that
    // is where the program finds them.
    progs_globals.spawn_parm = slot.spawn_parameters;
    SV_CallAs(player, progs_globals.connect_function);
    // A client that has been here for longer than the level came along from the last one.
    if (net_clock - slot.socket->connect_time <= sv_state.time)
        Sys_ConsoleWrite("%s entered the game\n", slot.name.c_str());
    PR_ExecuteProgram(progs_globals.put_in_server_function);
}

void EnterGame(ClientSlot& slot) {
    if (sv_state.load_game)
        sv_state.paused = false;
    // A game that was saved without this player has nothing to resume.
    if (!sv_state.load_game || slot.player->free)
        PutNewPlayerInGame(slot);
    slot.entered = true;
}

void WriteLevelState(sizebuf& out) {
    SZ_PutByte(out, svc_time);
    SZ_PutFloat(out, static_cast<float>(sv_state.time));
    for (const ClientSlot& slot : SV_Slots()) {
        SV_WriteName(out, slot);
        SV_WriteFrags(out, slot);
        SV_WriteColors(out, slot);
    }

    int style = 0;
    for (const std::string& pattern : sv_state.light_styles) {
        SZ_PutByte(out, svc_lightstyle);
        // The style's number is its place in the array, which the save file keeps as well.
        SZ_PutByte(out, style++);
        SZ_PutString(out, std::string_view(pattern).substr(0, MAX_MESSAGE_STRING));
    }

    const std::pair<Stat, float> counters[] = {{STAT_TOTAL_SECRETS, progs_globals.total_secrets},
                                               {STAT_TOTAL_MONSTERS, progs_globals.total_monsters},
                                               {STAT_SECRETS, progs_globals.found_secrets},
                                               {STAT_MONSTERS, progs_globals.killed_monsters}};
    for (const auto& [stat, value] : counters) {
        SZ_PutByte(out, svc_updatestat);
        SZ_PutByte(out, stat);
        SZ_PutLong(out, Com_TruncateToInt(value));
    }
}

} // namespace

void Host_PrespawnCommand() {
    if (RefuseAtConsole("prespawn"))
        return;
    if (host_client->spawned)
        return Con_Write("prespawn not valid -- allready spawned\n");
    // Here 0 is a value, the very start, and differs from the empty state in which
    // Host_SpawnCommand leaves this optional.
    host_client->signon_sent = 0;
    host_client->send_signon = true;
}

void Host_SpawnCommand() {
    if (RefuseAtConsole("spawn"))
        return;
    ClientSlot& slot = *host_client;
    if (slot.spawned)
        return Con_Write("Spawn not valid -- allready spawned\n");

    sizebuf& out = slot.message;
    // Whatever still waited in the message is dropped along with its overflow mark, so the level
    // state starts in an empty buffer.
    SZ_Reset(out);
    out.overflowed = false;
    slot.signon_sent.reset();
    // A client that sends spawn again before begin gets the state once more, but is not put into
    // the game a second time.
    if (!slot.entered)
        EnterGame(slot);

    WriteLevelState(out);
    SZ_PutByte(out, svc_setangle);
    // Roll is sent as 0 whatever the entity's own roll is.
    for (const float angle : {slot.player->fields.angles[PITCH], slot.player->fields.angles[YAW], 0.0f})
        SZ_PutAngle(out, angle);
    SV_WritePlayerState(*slot.player, out);
    SV_WriteSignonStage(out, SIGNON_SPAWNED);
    slot.send_signon = true;
    SV_StuffToClient("echo Running Brisomel Server\n");
}

void Host_BeginCommand() {
    if (RefuseAtConsole("begin") || !host_client->entered)
        return;
    Con_DevWrite("Begin a game\n");
    host_client->spawned = true;
}
