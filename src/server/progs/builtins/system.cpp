// The builtins of the engine itself: errors and debugging, precaching, cvars, the console and level changes.
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/cvar.h"
#include "core/error.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/progs/entity_text.h"
#include "server/progs/level_assets.h"
#include "server/progs/progs.h"
#include "server/progs/value_text.h"
#include "server/server.h"

namespace {

// A query finds any name that it begins. One that is listed with an underscore is not found by its usual name.
// clang-format off
constexpr std::string_view EXTENSION_NAMES[] = {
    "KZ_DLIGHTS", "KZ_RAIN", "KZ_SNOW", "KZ_RAILTRAIL", "KZ_PLASMA", "KZ_SLOWMO",
    "_DP_ENT_ALPHA", "_DP_ENT_SCALE", "DP_ZELVO2_MODEL", "DP_HALFLIFE_MAP",
    "_DP_SV_DRAWONLYTOCLIENT", "_DP_SV_NODRAWTOCLIENT", "_VOK_EF_EXTRA", "_VOK_EF2_EXTRA", "_VOK_EF3_EXTRA",
    "VOK_MOVMAGNETIC", "VOK_MOVMAGNETICFOLLOW", "VOK_MOVRELATIVESTATIC", "VOK_MOD_PROGS",
    "VOK_AUTORAIN", "VOK_AUTOZING", "VOK_AUTOSNOW", "VOK_AUTOLIGHTDAY", "VOK_AUTOLAVA", "VOK_AUTOFLUOR",
    "VOK_AUTOFOGWATER", "VOK_BOB2", "VOK_STATICFX", "VOK_MODPREDATOR", "VOK_VPAKLOAD", "VOK_MAPMODELS",
    "VOK_THEMEFOLDER", "VOK_SVSKY", "VOK_MENU_MISC2", "VOK_STEPSIZE", "VOK_AUTOANIMATION", "VOK_AUTOVANISH",
    "VOK_TE_PARTICLEBLAST", "VOK_TE_IMPLOSIONFX", "VOK_TE_STATICFOG", "VOK_TE_LIGHTNINGX", "VOK_TE_LIGHTNING4",
    "VOK_TE_TRAILS", "VOK_TE_ALIENEXPLOSION", "VOK_TE_EXPLOSIONSMALL3", "VOK_TE_EXPLOSIONSMALL2",
    "VOK_TE_EXPLOSIONSMALL", "VOK_TE_CUSTOMFX", "VOK_SHOWLMP2", "VOK_SHOWLMP3", "VOK_STATCOUNT", "VOK_HUDMANAGER",
    "VOK_ZONEFOGS", "VOK_LOCALMENUS1", "VOK_LOCALMENUS2",
};
// clang-format on

bool PR_ExtensionListed(std::string_view name) {
    return std::any_of(std::begin(EXTENSION_NAMES), std::end(EXTENSION_NAMES),
                       [&](std::string_view listed) { return Com_StartsWithNoCase(listed, name); });
}

void ReportError(const char* kind) {
    Con_Write("======%s ERROR in %s:\n%s\n", kind, progs_current.function->name.data(), PF_JoinParms(0).c_str());
    ED_PrintEntity(*progs_globals.self_entity);
}

} // namespace

std::string PR_ExtensionNames() {
    std::string names;
    for (std::string_view name : EXTENSION_NAMES)
        names.append(names.empty() ? "" : " ").append(name);
    return names;
}

void PF_Unimplemented() {
    PR_ProgramError("unimplemented builtin");
}

void PF_ServerError() {
    ReportError("SERVER");
    Host_Error("Program error");
}

void PF_ObjectError() {
    ReportError("OBJECT");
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
    if (sv_persist.change_level_issued)
        return;
    const std::string_view map = PF_Text(0);
    // A quotation mark would carry the line on into the commands that follow it.
    if (map.find_first_of(";\n\r\"") != std::string_view::npos) {
        Con_Write("changelevel: bad map name\n");
        return;
    }
    sv_persist.change_level_issued = true;
    Cbuf_AddText("changelevel " + std::string(map) + "\n");
}

void PF_LoadSpawnParms() {
    progs_globals.spawn_parm = PF_RequireClient(PF_Entity(0), "Entity is not a client").spawn_parameters;
}

// name, number, value: the global is the name followed by the number's last two digits.
void PF_SetNumberedGlobal() {
    const int number = Com_TruncateToInt(std::floor(PF_Float(1)));
    const ProgsDef* def = ED_GlobalDefByName(Com_Format("%s%02i", PF_Text(0).data(), number % 100));
    if (def)
        ED_ParseValue(PR_GlobalWords(), *def, PF_Text(2));
    PF_Return(def != nullptr);
}

void PF_CheckExtension() {
    PF_Return(PR_ExtensionListed(PF_Text(0)));
}
