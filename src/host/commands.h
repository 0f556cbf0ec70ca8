// The host's console commands. A player's command forwards itself to the server when it is typed, and acts on
// host_client when it arrives there.
#pragma once

constexpr int SUIT_COLOR_COUNT = 16; // a player's colours are top × this + bottom

void Host_RegisterCommands();

// Forwards a line that was typed here, and says whether it did.
bool Host_ForwardIfLocal();

// The server whose level failed to load still has its clients, which wait for the next level. A command typed here
// acts on them at once, as it would in a level.
bool Host_KeepsClientsBetweenLevels();

// Closes the client's connection and stops the server, whichever of them there is.
void Host_LeaveGame();

// Starting, changing, joining and leaving a game.
void Host_QuitCommand();
void Host_StatusCommand();
void Host_MapCommand();
void Host_RestartCommand();
void Host_ChangelevelCommand();
void Host_ConnectCommand();
void Host_ReconnectCommand();
void Host_VersionCommand();
void Host_ZcexecCommand();

// The stages of a client's sign-on.
void Host_PrespawnCommand();
void Host_SpawnCommand();
void Host_BeginCommand();

// Players.
void Host_NameCommand();
void Host_ColorCommand();
void Host_SayCommand();
void Host_SayTeamCommand();
void Host_TellCommand();
void Host_KillCommand();
void Host_PauseCommand();
void Host_PingCommand();
void Host_KickCommand();

// A player's cheats, which do nothing in deathmatch.
void Host_GodCommand();
void Host_NotargetCommand();
void Host_FlyCommand();
void Host_NoclipCommand();
void Host_GiveCommand();

// Save games.
void Host_SaveCommand();
void Host_LoadCommand();

// The demo loop.
void Host_StartdemosCommand();
void Host_DemosCommand();
void Host_StopdemoCommand();

// Viewing a model's frames.
void Host_ViewmodelCommand();
void Host_ViewframeCommand();
void Host_ViewnextCommand();
void Host_ViewprevCommand();

// Listing files, and writing settings files.
void Host_MapsCommand();
void Host_MaplistCommand();
void Host_ModlistCommand();
void Host_CfglistCommand();
void Host_DemlistCommand();
void Host_HrCommand();
void Host_SavemapcfgCommand();
void Host_SavemenucfgCommand();

// The cheats of the local console.
void Host_RegisterCheatVariables();
void Host_CheatmeCommand();
void Host_CheatJumpCommand();
void Host_TelecheatCommand();
void Host_TeleclearCommand();
