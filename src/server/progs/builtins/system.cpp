// The builtins of the engine itself: errors and debugging, precaching, cvars, the console and level changes.
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/cvar.h"
#include "core/error.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/progs/builtins/extensions.h"
#include "server/progs/entity_text.h"
#include "server/progs/precache.h"
#include "server/progs/progs.h"
#include "server/progs/value_text.h"
#include "server/server.h"

namespace {

// Gives the program access to the engine around it: error reports, statement tracing, precaching,
// cvars, console commands and level changes. Most builtins pass their parameters to one engine
// call. The two error builtins print a report on the running function and the self entity, then
// leave through Host_Error. Console text and level changes are only queued in the command buffer,
// so they do not take effect inside the builtin.
bool PR_ExtensionListed(std::string_view name) {
    for (std::string_view rest = extension_names; !rest.empty();) {
        // Com_TakeWord cuts the word off the front of rest, which is what brings the loop to its
        // end.
        if (Com_StartsWithNoCase(Com_TakeWord(rest), name))
            return true;
    }
    return false;
}

void ReportError(const char* kind) {
    Con_Write("======%s ERROR in %s:\n%s\n", kind, progs_current.function->name.data(), PF_JoinParms(0).c_str());
    ED_PrintEntity(*progs_globals.self_entity);
}

} // namespace

void PF_Unimplemented() {
    PR_ProgramError("unimplemented builtin");
}

void PF_ServerError() {
    ReportError("SERVER");
    Host_Error("Program error");
}

void PF_ObjectError() {
    ReportError("OBJECT");
    // The report comes first because it prints the entity's fields, and releasing resets several
    // of them, such as model and origin.
    ED_Release(*progs_globals.self_entity);
    Host_Error("Program error");
}

void PF_DebugBreak() {
    Con_Write("break statement\n");
}

void PF_DeveloperPrint() {
    Con_DevWrite("%s", PF_JoinParms(0).c_str());
}

void PF_DumpAllEntities() {
    ED_PrintAllCommand();
}

void PF_DumpEntity() {
    ED_PrintEntity(PF_Entity(0));
}

void PF_StatementTraceOn() {
    progs_trace = true;
}

void PF_StatementTraceOff() {
    progs_trace = false;
}

void PF_precache_sound() {
    PR_PrecacheSound(PF_Text(0));
    // The program gets its own string reference back, so the call can stand where the name itself
    // is wanted.
    PF_Return(PF_Parm<StringRef>(0));
}

void PF_precache_model() {
    PR_PrecacheModel(PF_Text(0));
    PF_Return(PF_Parm<StringRef>(0));
}

void PF_PrecacheFileName() {
    PF_Return(PF_Parm<StringRef>(0));
}

void PF_ReadCvar() {
    PF_Return(Cvar_GetNumber(PF_Text(0)));
}

void PF_CvarString() {
    PF_ReturnTemporary(Cvar_GetText(PF_Text(0)));
}

void PF_WriteCvar() {
    Cvar_Set(PF_Text(0), PF_Text(1));
}

void PF_QueueConsoleText() {
    Cbuf_AddText(PF_Text(0));
}

void PF_RequestLevelChange() {
    // Once a change has been queued, further requests are ignored for as long as the flag stays
    // set.
    if (sv_persist.change_level_issued)
        return;
    const std::string_view map = PF_Text(0);
    // A quotation mark would carry the line on into the commands that follow it.
    if (map.find_first_of(";\n\r\"") != std::string_view::npos) {
        Con_Write("changelevel: bad map name\n");
        return;
    }
    // Set only after the name has passed, so a rejected name does not block a later request.
    sv_persist.change_level_issued = true;
    Cbuf_AddText("changelevel " + std::string(map) + "\n");
}

void PF_LoadSpawnParms() {
    progs_globals.spawn_parm = PF_RequireClient(PF_Entity(0), "Entity is not a client").spawn_parameters;
}

// name, number, value: the global is the name followed by the number's last two digits.
void PF_SetNumberedGlobal() {
    const int number = Com_TruncateToInt(std::floor(PF_Float(1)));
    // Number 107 with the name "parm" looks for "parm07", as 107 % 100 is 7 and is padded to two
    // digits.
    const ProgsDef* def = ED_GlobalDefByName(Com_Format("%s%02i", PF_Text(0).data(), number % 100));
    if (def)
        ED_ParseValue(PR_GlobalWords(), *def, PF_Text(2));
    // Tells whether the global exists, not whether the text could be parsed as its type.
    PF_Return(def != nullptr);
}

void PF_CheckExtension() {
    PF_Return(PR_ExtensionListed(PF_Text(0)));
}
