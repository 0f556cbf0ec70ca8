// The commands that start, change, join and leave a game, and report on it.
#include "host/commands.h"

#include "client/client.h"
#include "client/demo.h"
#include "client/menu/menu.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "server/clients.h"
#include "server/level.h"
#include "server/progs/progs.h"
#include "world/view.h"

namespace {

// Checks where a command came from and whether a level runs before it changes the session. The map
// command ends the current game through Host_LeaveGame, spawns a server and connects to it,
// whereas restart and changelevel go straight to SpawnServer. Connecting ends in
// Host_ReconnectCommand, which sets the sign-on back to its beginning. Status answers go through
// Reply, to the console or to the client that asked.
void Reply(const std::string& text) {
    if (cmd_origin == CommandOrigin::Local)
        Con_Write("%s", text.c_str());
    else
        SV_PrintToClient("%s", text.c_str());
}

void ReplyWithSlot(const ClientSlot& slot) {
    const int seconds = Com_TruncateToInt(net_clock - slot.socket->connect_time);
    // Minutes count the whole time, hence the remainders below: 3725 seconds make 62 minutes and 1
    // hour, shown as 1:02:05.
    const int minutes = seconds / 60, hours = minutes / 60;
    Reply(Com_Format("#%-2i %-16.16s  %3i  %2i:%02i:%02i\n", SV_SlotIndex(slot) + 1, slot.name.c_str(),
                     Com_TruncateToInt(slot.player->fields.frags), hours, minutes % 60, seconds % 60));
    Reply(Com_Format("   %s\n", slot.socket->address_text.c_str()));
}

// False during demo playback even if a level is active, so restart does nothing then.
bool RunsOwnLevel() {
    return sv_state.active && !cl_persist.demo_playback;
}

} // namespace

void Host_LeaveGame() {
    // The client's side is closed first, while the server it may be connected to is still up.
    CL_CloseConnection();
    Host_ShutdownServer(false);
}

void Host_QuitCommand() {
    // With the keys going to the console the program ends without asking; anywhere else the player
    // gets the quit menu.
    if (key_dest != KEYDEST_CONSOLE && !sys_dedicated_mode)
        return Menu_OpenQuit();
    Host_LeaveGame();
    Sys_LeaveProgram();
}

void Host_StatusCommand() {
    // The order matters: Host_ForwardIfLocal is reached only when there is neither a level nor
    // waiting clients here to report on.
    if (!sv_state.active && !Host_KeepsClientsBetweenLevels() && Host_ForwardIfLocal())
        return;
    Reply(Com_Format("host:    %s\n", hostname.text));
    Reply(Com_Format("version: %4.2f\n", ENGINE_VERSION));
    if (!net_tcpip_address.empty())
        Reply(Com_Format("tcp/ip:  %s\n", net_tcpip_address.c_str()));
    if (!net_ipx_address.empty())
        Reply(Com_Format("ipx:     %s\n", net_ipx_address.c_str()));
    Reply(Com_Format("map:     %s\n", sv_state.name.c_str()));
    Reply(Com_Format("players: %i active (%i max)\n\n", net_active_count, sv_persist.max_clients));
    for (const ClientSlot& slot : SV_Slots()) {
        if (slot.active)
            ReplyWithSlot(slot);
    }
}

void Host_MapCommand() {
    if (cmd_origin != CommandOrigin::Local)
        return;
    const std::string level_name = Cmd_Arg(1);
    std::string spawn_parameters;
    // Each word is followed by a space, so `map a b c` gives "b c ".
    for (int i = 2; i < Cmd_ArgCount(); i++)
        spawn_parameters += Cmd_Arg(i) + ' ';

    cl_persist.demo_index = DEMO_LOOP_OFF;
    Host_LeaveGame();
    key_dest = KEYDEST_GAME;
    SCR_EnterLoadingScreen();

    sv_persist.server_flags = 0;
    SpawnServer(level_name);
    // After a failed spawn there is nothing to connect to, and a dedicated server has no player of
    // its own.
    if (!sv_state.active || sys_dedicated_mode)
        return;
    cl_persist.spawn_parameters = spawn_parameters;
    Cmd_RunLine("connect local");
}

void Host_RestartCommand() {
    if (cmd_origin == CommandOrigin::Local && RunsOwnLevel())
        SpawnServer(sv_state.name);
}

void Host_ChangelevelCommand() {
    if (Cmd_ArgCount() != 2)
        return Con_Write("changelevel <levelname> : continue game on a new level\n");
    if (!RunsOwnLevel() && !Host_KeepsClientsBetweenLevels())
        return Con_Write("Only the server may changelevel\n");
    // Between levels the clients keep what was collected when the change that failed began.
    if (sv_state.active)
        SV_CollectSpawnParms();
    SpawnServer(Cmd_Arg(1));
}

void Host_ConnectCommand() {
    const std::string host = NET_AddressArgument();
    cl_persist.demo_index = DEMO_LOOP_OFF;
    // The same two steps as in Host_StopdemoCommand, taken before a new connection is opened.
    if (cl_persist.demo_playback) {
        CL_EndDemoPlayback();
        CL_CloseConnection();
    }
    CL_EstablishConnection(host);
    Host_ReconnectCommand();
}

void Host_ReconnectCommand() {
    SCR_EnterLoadingScreen();
    cl_persist.signon = SIGNON_NONE;
}

void Host_VersionCommand() {
    Con_Write("Version %4.2f\n", ENGINE_VERSION);
    Con_Write("Exe: 19:42:06 Sep 19 2002\n");
}

void Host_ZcexecCommand() {
    if (!developer.IsOn() || cmd_origin != CommandOrigin::Local)
        return;
    if (!sv_state.active)
        return Cmd_SendToServer();
    const FunctionRef function = ED_FunctionByName(Cmd_Arg(1));
    if (!function)
        return Con_Write("bad function\n");
    // The function runs as the player of the first slot, so self_entity has to be set before the
    // call.
    progs_globals.self_entity = *sv_persist.clients[0].player;
    PR_ExecuteProgram(function);
}
