// The virtual machine as the rest of the engine sees it: loading the game logic, and running it.
#pragma once

#include "server/progs/edict.h"
#include "server/progs/globals.h"
#include "server/progs/strings.h"

// Registers edict, edicts, edictcount and profile, and the cvars that exist for the game logic's sake.
void PR_RegisterCommands();

// Loads the program that mod_progs names, in place of any other. A missing file or an unknown checksum is fatal; a
// damaged file is a Host_Error.
void PR_LoadProgs();

// Forgets the program and the entities, and gives back the files and strings that it holds. Call it when the level
// ends, before the level's memory is freed. Harmless when nothing is loaded.
void PR_UnloadProgs();

// Runs a function to its end. The caller sets self_entity, other_entity and time first. Calls may nest.
void PR_ExecuteProgram(FunctionRef function);

// Shows the running statement, the call stack and the message, and raises the Host_Error "Program error".
[[noreturn, gnu::format(printf, 1, 2)]] void PR_ProgramError(const char* format, ...);

// None when the program has no function of exactly that name.
FunctionRef ED_FunctionByName(std::string_view name);

inline uint16_t progs_file_crc = 0;

// Whether the last program loaded has the standard system globals and fields rather than the enhanced set.
inline bool progs_standard_set = false;
