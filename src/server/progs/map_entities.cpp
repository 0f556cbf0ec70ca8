// Spawning the entities of a map, and the classes that the engine handles when the game logic does not.
#include "server/progs/map_entities.h"

#include "core/byte_reader.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/random.h"
#include "core/tokenizer.h"
#include "server/level.h"
#include "server/progs/entity_text.h"
#include "server/progs/precache.h"
#include "server/progs/progs.h"
#include "server/server.h"
#include "server/snapshot.h"
#include "world/cvars.h"

namespace {

// Turns a map's entity text into entities of the level. Each brace block is parsed into an edict,
// released again if its spawn flags bar it from this skill or from deathmatch, and otherwise given
// to the program function that its classname selects. Where there is no such function, some
// classes are written as static scenery, and the edict is released either way. The first block
// fills edict 0, later ones take an edict from ED_Alloc. Scenery goes through PR_PrecacheModel, so
// this has to run while the level is loading.
enum SpawnFlag { NOT_ON_EASY = 0x100, NOT_ON_NORMAL = 0x200, NOT_ON_HARD = 0x400, NOT_IN_DEATHMATCH = 0x800 };

constexpr std::string_view LIGHT_MODEL = "progs/fx_lux.mdl";
constexpr std::string_view GLOW_MODEL = "progs/fx_glow.mdl";
constexpr int OPAQUE_ALPHA = 255;

// What mod_cityofangels turns lights into, from its value 1 on. The value after these takes the class from temp1.
constexpr std::array<std::string_view, 7> ANGEL_CLASSES = {
    "monster_wizard",   "monster_demon1",   "monster_army", "monster_hell_knight",
    "monster_enforcer", "monster_shambler", "monster_dog",
};
// One more than the size of ANGEL_CLASSES, whose entries answer to 1 to 7; a class added there has
// to move this number too.
constexpr int ANGEL_FROM_CVAR = 8;
constexpr int ANGEL_AT_RANDOM = 666;

// Deathmatch is tested first, so the skill flags count only outside it. With flags 0x300 an entity
// is left out at skill 0 and 1 but stays at skill 2.
bool IsInhibited(const edict& entity) {
    const SpawnFlag flag = deathmatch.IsOn()       ? NOT_IN_DEATHMATCH
                           : host_skill_level == 0 ? NOT_ON_EASY
                           : host_skill_level == 1 ? NOT_ON_NORMAL
                                                   : NOT_ON_HARD;
    return entity.fields.spawn_flags.Has(flag);
}

void ED_SpawnStaticModel(const edict& entity, std::string_view model) {
    SV_WriteStaticEntity(entity, PR_PrecacheModel(model));
}

void ED_SpawnStaticAlphaModel(const edict& entity, std::string_view model) {
    const int alpha = ED_HasExtraField(ExtraField::Alpha)
                          ? Com_TruncateToInt(ED_GetExtra(entity, ExtraField::Alpha) * OPAQUE_ALPHA)
                          : OPAQUE_ALPHA;
    SV_WriteStaticEntity(entity, PR_PrecacheModel(model), alpha);
}

std::string_view AngelClass() {
    int choice = Com_TruncateToInt(mod_cityofangels.value);
    if (choice == ANGEL_AT_RANDOM)
        choice = 1 + Com_Random() * (ANGEL_FROM_CVAR - 1) / RANDOM_MAX;
    if (choice == ANGEL_FROM_CVAR)
        return Cvar_GetText("temp1");
    // A choice outside 1 to 7, such as 20, or 0.5 cut to 0, falls back to the first class.
    return ANGEL_CLASSES[choice >= 1 && choice < ANGEL_FROM_CVAR ? static_cast<size_t>(choice - 1) : 0];
}

FunctionRef ChooseSpawnFunction(edict& entity, std::string_view classname) {
    // Tested before the lookup, so it overrides the program's own light function. If the chosen
    // name has no function, the light is treated as a class without one.
    if (classname == "light" && mod_cityofangels.IsOn())
        return ED_FunctionByName(AngelClass());

    const FunctionRef function = ED_FunctionByName(classname);
    if (function || classname != "hostage_entity")
        return function;
    entity.fields.skin = 0;
    return ED_FunctionByName(Com_Random() & 1 ? "monster_army" : "monster_enforcer");
}

// False when the class is not one that the engine can show by itself.
bool SpawnScenery(const edict& entity, std::string_view classname) {
    // The model name is the entity's own except for lights and glows, and item_mdl keeps it in
    // message. An empty name ends in a program error from the precache check.
    if (classname == "misc_model" || classname == "func_water")
        ED_SpawnStaticModel(entity, entity.fields.model.view());
    else if (classname == "item_mdl")
        ED_SpawnStaticModel(entity, entity.fields.message.view());
    else if (classname == "light_environment")
        ED_SpawnStaticModel(entity, LIGHT_MODEL);
    else if (classname == "env_glow")
        ED_SpawnStaticModel(entity, GLOW_MODEL);
    else if (classname == "func_illusionary" || classname == "func_wall")
        ED_SpawnStaticAlphaModel(entity, entity.fields.model.view());
    else
        return false;
    return true;
}

void Spawn(edict& entity) {
    const std::string_view classname = entity.fields.classname.view();
    if (classname.empty()) {
        Con_DevWrite("No classname for:\n");
        ED_PrintEntity(entity);
        ED_Release(entity);
        return;
    }

    // This only adds a marker and does not return: the entity still goes through its class's
    // function below.
    if (classname == "light_fluoro" || (classname == "light" && mod_showlight.IsOn()))
        ED_SpawnStaticModel(entity, LIGHT_MODEL);

    if (const FunctionRef function = ChooseSpawnFunction(entity, classname)) {
        // The function finds its entity through self_entity. Once it has run, the entity is the
        // game logic's, so nothing here releases it or reads classname again.
        progs_globals.self_entity = entity;
        PR_ExecuteProgram(function);
        return;
    }

    if (!SpawnScenery(entity, classname) && developer.IsOn()) {
        Con_Write("No spawn function for:\n");
        ED_PrintEntity(entity);
    }
    ED_Release(entity);
}

void ParseMapEntity(std::string_view& text, edict& entity) {
    try {
        ED_ParseEdict(text, entity);
    } catch (const DamagedData& damage) {
        Sys_Fatal("%s", damage.what());
    }
}

} // namespace

void ED_LoadFromFile(std::string_view text) {
    progs_globals.time = static_cast<float>(sv_state.time);

    int inhibited = 0;
    for (bool is_world = true; const std::optional<std::string_view> token = COM_NextToken(text); is_world = false) {
        if (*token != "{")
            Sys_Fatal("ED_LoadFromFile: found %s when expecting {", std::string(*token).c_str());
        edict& entity = is_world ? EDICT_NUM(0) : ED_Alloc();
        ParseMapEntity(text, entity);

        // The flags come from the block, so even an entity that is dropped has to be parsed first;
        // that also moves the text on to the next brace.
        if (IsInhibited(entity)) {
            ED_Release(entity);
            ++inhibited;
        } else {
            Spawn(entity);
        }
    }
    Con_DevWrite("%i entities inhibited\n", inhibited);
}
