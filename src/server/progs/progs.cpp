// The virtual machine's set-up, and the life of a program from its load to the end of the level.
#include "server/progs/progs.h"

#include "core/byte_reader.h"
#include "core/command.h"
#include "core/console.h"
#include "core/crc16.h"
#include "core/files/file_system.h"
#include "core/memory/hunk.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/diagnostics.h"
#include "server/progs/entity_text.h"
#include "server/progs/interpreter.h"
#include "server/progs/loader.h"
#include "world/cvars.h"

namespace {

// Only the game logic reads these.
cvar game_cvars[] = {
    {"nomonsters", "0"},
    {"gamecfg", "0"},
    {"scratch1", "0"},
    {"scratch2", "0"},
    {"scratch3", "0"},
    {"scratch4", "0"},
    {"savedgamecfg", "0", CVAR_ARCHIVE},
    {"saved1", "0", CVAR_ARCHIVE},
    {"saved2", "0", CVAR_ARCHIVE},
    {"saved3", "0", CVAR_ARCHIVE},
    {"saved4", "0", CVAR_ARCHIVE},
};

// The span leads into the hunk rather than owning the bytes, so the caller has to be done with it
// before that memory goes. No return follows the second failure because Sys_Fatal does not come
// back.
ByteSpan LoadProgramFile() {
    if (const LoadedFile file = COM_LoadIntoHunk(mod_progs.text))
        return *file;
    Con_Write("%s not found, searching progs.dat\n", mod_progs.text);
    if (const LoadedFile file = COM_LoadIntoHunk("progs.dat"))
        return *file;
    Sys_Fatal("PR_LoadProgs: couldn't load progs.dat");
}

} // namespace

void PR_RegisterCommands() {
    Cmd_AddCommands({
        {"edict", ED_PrintOneCommand},
        {"edicts", ED_PrintAllCommand},
        {"edictcount", ED_CountCommand},
        {"profile", PR_ProfileCommand},
    });
    // Taken by reference, so that the records of the array itself are registered and not copies.
    for (cvar& record : game_cvars)
        Cvar_RegisterVariable(record);
}

void PR_LoadProgs() {
    // PR_ReadProgram needs empty tables, so the previous program has to go first.
    PR_UnloadProgs();

    // Opened before the file is loaded, so that the file's place on the hunk falls within this
    // scope.
    const HunkScope file_memory;
    const ByteSpan file = LoadProgramFile();
    Con_DevWrite("Programs occupy %iK.\n", static_cast<int>(file.size() / 1024));
    progs_file_crc = Crc16_OfBuffer(file);
    try {
        PR_ReadProgram(file);
    } catch (const DamagedData& damage) {
        // Reading may have stopped halfway with some tables filled; they are emptied before the
        // error is raised.
        PR_UnloadProgs();
        Host_Error("PR_LoadProgs: the program is damaged: %s", damage.what());
    }
}

// The checksum and progs_standard_set are left alone, so they still describe the last program
// after it is gone.
void PR_UnloadProgs() {
    PR_EmptyStacks();
    PR_CloseFiles();
    PR_ForgetStrings();

    sv_edicts = {};
    extra_field_offset = {};
    progs_globals_block = {};
    // Definitions and functions hold their names as views, which own no text, so they are emptied
    // before the string block.
    progs_statements.clear();
    progs_global_defs.clear();
    progs_field_defs.clear();
    progs_functions.clear();
    progs_strings.clear();
}
