// Starting and ending a level.
#pragma once

#include <string_view>

// The skill of the running level, 0 to 3.
inline int host_skill_level = 0;

// Starts a level, and takes the clients of the running one along, or those that wait between levels. When the map
// cannot be loaded, no level runs afterwards, and the clients stay connected to wait for the next level
// (`between_levels`). When an error is raised, no client is connected either.
void SpawnServer(std::string_view level_name);

// Before a level change: keeps the game logic's flags and each client's spawn parameters.
void SV_CollectSpawnParms();

// Says goodbye to every client and ends the level, if one runs or clients wait for one. The game logic is not told of
// their leaving.
void Host_ShutdownServer(bool crash);

// Frees the level's memory, and forgets the server's and the client's records that point into it.
void Host_ReleaseLevelMemory();

// 0 for the empty name; a name that is not precached is fatal.
int SV_ModelIndex(std::string_view name);
