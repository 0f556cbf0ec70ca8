// The table of the host's commands.
#include "host/commands.h"

#include "client/client.h"
#include "client/cvars.h"
#include "core/command.h"
#include "resources/model.h"
#include "server/server.h"
#include "world/client_state.h"

// Binds the names of the host's console commands to their handlers, and registers the demopause
// variable and the cheat variables along with them. The two functions after it answer questions
// about how a command should be handled: whether it was typed here and has now been passed on to
// the server, and whether the server is holding its clients between two levels. Both work from
// shared state, namely the origin of the current command and the persistent state of the server
// and the client.
void Host_RegisterCommands() {
    Cmd_AddCommands({
        {"status", Host_StatusCommand},
        {"quit", Host_QuitCommand},
        {"god", Host_GodCommand},
        {"notarget", Host_NotargetCommand},
        {"fly", Host_FlyCommand},
        {"map", Host_MapCommand},
        {"maps", Host_MapsCommand},
        {"restart", Host_RestartCommand},
        {"changelevel", Host_ChangelevelCommand},
        {"connect", Host_ConnectCommand},
        {"reconnect", Host_ReconnectCommand},
        {"name", Host_NameCommand},
        {"noclip", Host_NoclipCommand},
        {"version", Host_VersionCommand},
        {"say", Host_SayCommand},
        {"say_team", Host_SayTeamCommand},
        {"tell", Host_TellCommand},
        {"color", Host_ColorCommand},
        {"kill", Host_KillCommand},
        {"pause", Host_PauseCommand},
        {"spawn", Host_SpawnCommand},
        {"begin", Host_BeginCommand},
        {"prespawn", Host_PrespawnCommand},
        {"kick", Host_KickCommand},
        {"ping", Host_PingCommand},
        {"load", Host_LoadCommand},
        {"save", Host_SaveCommand},
        {"give", Host_GiveCommand},
        {"startdemos", Host_StartdemosCommand},
        {"demos", Host_DemosCommand},
        {"stopdemo", Host_StopdemoCommand},
    });
    Cvar_RegisterVariable(demopause);
    Cmd_AddCommands({
        {"viewmodel", Host_ViewmodelCommand},
        {"viewframe", Host_ViewframeCommand},
        {"viewnext", Host_ViewnextCommand},
        {"viewprev", Host_ViewprevCommand},
        {"mcache", Mod_McacheCommand},
        {"zcexec", Host_ZcexecCommand},
        {"savemapcfg", Host_SavemapcfgCommand},
        {"savemenucfg", Host_SavemenucfgCommand},
        {"maplist", Host_MaplistCommand},
        {"modlist", Host_ModlistCommand},
        {"cfglist", Host_CfglistCommand},
        {"demlist", Host_DemlistCommand},
        {"hr", Host_HrCommand},
        {"cheatme", Host_CheatmeCommand},
        {"cheat_jump", Host_CheatJumpCommand},
        {"telecheat", Host_TelecheatCommand},
        {"teleclear", Host_TeleclearCommand},
    });
    Host_RegisterCheatVariables();
}

// One handler can serve both ends of a command. For a typed line this returns true and the handler
// should stop; for a line of any other origin it returns false, nothing is sent, and the handler
// goes on to act.
bool Host_ForwardIfLocal() {
    if (cmd_origin != CommandOrigin::Local)
        return false;
    Cmd_SendToServer();
    return true;
}

bool Host_KeepsClientsBetweenLevels() {
    // Playing a demo rules this out, even while the server's flag is set.
    return sv_persist.between_levels && !cl_persist.demo_playback;
}
