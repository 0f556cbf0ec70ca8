// Starting and ending a level.
#include "server/level.h"

#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/memory/hunk.h"
#include "resources/model.h"
#include "server/clients.h"
#include "server/collision.h"
#include "server/hooks.h"
#include "server/physics.h"
#include "server/progs/map_entities.h"
#include "server/progs/progs.h"
#include "server/snapshot.h"
#include "world/scene.h"

namespace {

// Replaces the running level with another one, or ends it. `SpawnServer` tells the clients to
// reconnect, settles the rules, frees the old level and then builds the new one: game logic,
// edicts, map, entities, two settling frames, baselines. `sv_state` is wiped with each level while
// `sv_persist` outlives it, so whatever must cross over has to be collected before the old level
// is freed. A map that cannot be loaded keeps the clients waiting, but a raised error removes
// them.
constexpr const char* MAP_FOLDERS[] = {"maps/", "maps/cs/", "maps/tfc/", "maps/hl/"};
constexpr float MAX_SKILL = 3;
constexpr double LEVEL_START_TIME = 1;
constexpr int SETTLE_FRAMES = 2;
constexpr double SETTLE_FRAME_SECONDS = 0.1;

void SV_AskReconnect() {
    constexpr std::string_view RECONNECT = "reconnect\n";
    MessageBuffer<128> message;
    SV_WriteText(message, svc_stufftext, RECONNECT);
    SV_SendToAllNow(message, false);
    if (SV_HasLocalClient())
        Cmd_RunLine(RECONNECT);
}

void SettleRules() {
    // Co-operative play wins when both modes are switched on.
    if (coop.IsOn())
        Cvar_SetNumber("deathmatch", 0);
    // Adding a half before the cut rounds to the nearest skill: 1.6 gives 2, and 3 is clamped from
    // 3.5 back to 3. Writing it back keeps the cvar and the level in agreement.
    host_skill_level = static_cast<int>(Com_Clamp(skill.value + 0.5f, 0.0f, MAX_SKILL));
    Cvar_SetNumber("skill", static_cast<float>(host_skill_level));
}

// The files are looked for first, since every name that is asked of the model table stays in it.
std::optional<std::string> FindMap(const std::string& level_name) {
    // The first hit wins, so a map in the first folder hides one of the same name in the others.
    for (const char* folder : MAP_FOLDERS) {
        if (const std::string path = folder + level_name + ".bsp"; COM_FindFile(path))
            return path;
    }
    return std::nullopt;
}

bool LoadWorldModel(const std::string& level_name) {
    const std::optional<std::string> path = FindMap(level_name);
    // Set even when no file was found, since the failure message prints it.
    sv_state.model_path = path.value_or(level_name + ".bsp");
    sv_state.world_model = path ? Mod_LoadByName(*path) : nullptr;
    if (sv_state.world_model && sv_state.world_model->type == ModelType::Brush)
        return true;
    Con_Write("Couldn't spawn server %s\n", sv_state.model_path.c_str());
    return false;
}

void PrecacheWorld() {
    const auto add = [](const std::string& name, Model* model) {
        const std::optional<int> index = sv_state.precached_models.Add(name);
        if (!index)
            Host_Error("SpawnServer: %s has too many submodels", sv_state.model_path.c_str());
        sv_state.models[static_cast<size_t>(*index)] = model;
    };
    // The world goes in first, to get the index 1 that `ShapeWorldEntity` writes into its entity.
    add(sv_state.model_path, sv_state.world_model);
    // Submodel 0 is the world itself, so the names start at "*1".
    for (int i = 1; i < sv_state.world_model->brush.submodel_count; i++) {
        const std::string name = Com_Format("*%i", i);
        add(name, Mod_LoadByName(name));
    }
}

void ShapeWorldEntity() {
    sv_edicts[0].free = false;
    EdictFields& world = sv_edicts[0].fields;
    world.model = PR_CopyString(sv_state.model_path);
    world.model_index = 1;
    world.solid = Solid::Brush;
    world.move_type = MoveType::Pusher;
    world.angles = {};
}

void SpawnEntities() {
    ShapeWorldEntity();
    // The globals are set before the entities are loaded, because spawn functions may read them.
    // Only one of the two modes is written.
    if (coop.IsOn())
        progs_globals.coop = coop.value;
    else
        progs_globals.deathmatch = deathmatch.value;
    progs_globals.map_name = PR_CopyString(sv_state.name);
    progs_globals.server_flags = static_cast<float>(sv_persist.server_flags);

    ED_LoadFromFile(sv_state.world_model->brush.entities);
    ShapeWorldEntity(); // again, since a world without a spawn function is released like any other entity
}

bool LoadLevel(const std::string& level_name) {
    // Has to come first: it wipes `sv_state`, and with it any name or time set earlier.
    Host_ReleaseLevelMemory();
    sv_state.name = level_name;
    sv_state.time = LEVEL_START_TIME;
    server_hooks.clear_effects();

    PR_LoadProgs();
    ED_CreateArray(sv_persist.max_clients);
    // Edict 0 is the world, so slot 0 plays edict 1. The pointers are renewed because the array
    // has just been created.
    for (ClientSlot& slot : SV_Slots())
        slot.player = &sv_edicts[SV_SlotIndex(slot) + 1];

    if (!LoadWorldModel(level_name))
        return false;
    SV_ResetWorld();
    PrecacheWorld();
    SpawnEntities();
    sv_state.active = true;
    sv_state.state = LevelState::Active;

    // Two frames of 0.1 seconds let entities drop and settle, so that the baselines hold their
    // resting places. Clients then join at time 1.2.
    host_frame_seconds = SETTLE_FRAME_SECONDS;
    for (int frame = 0; frame < SETTLE_FRAMES; frame++)
        SV_Physics();
    SV_BuildBaselines();
    SV_ConnectAllToLevel();
    return true;
}

void ForgetLevel() {
    PR_UnloadProgs();
    sv_state = {};
}

// The clients were told to reconnect, and they do so when the next level starts. Meanwhile the local one is shown
// the console rather than a loading screen.
void KeepClientsForNextLevel() {
    // The game logic and the level's name were already set up when the map failed, so they are
    // dropped again.
    ForgetLevel();
    const std::span<ClientSlot> slots = SV_Slots();
    sv_persist.between_levels =
        std::any_of(slots.begin(), slots.end(), [](const ClientSlot& slot) { return slot.active; });
    // Nobody is in a level now, or on the way into one.
    for (ClientSlot& slot : slots) {
        slot.entered = slot.spawned = slot.send_signon = false;
        slot.signon_sent.reset();
    }
    server_hooks.end_loading();
}

void EndLevel(bool crash) {
    // Cleared first: should closing the connection lead back to `Host_ShutdownServer`, it finds
    // nothing left to end.
    sv_state.active = sv_persist.between_levels = false;
    if (CL_IsConnected())
        server_hooks.close_connection();
    SV_RemoveAllClients(crash);
    ForgetLevel();
}

} // namespace

void SpawnServer(std::string_view level_name) {
    const std::string name(level_name); // the caller's text may go with the last level, or the last command line
    server_hooks.begin_loading(name);
    if (hostname.text[0] == '\0')
        Cvar_Set("hostname", "UNNAMED");
    Con_DevWrite("SpawnServer: %s\n", name.c_str());
    sv_persist.change_level_issued = false;
    if (sv_state.active)
        SV_AskReconnect();
    SettleRules();

    try {
        if (!LoadLevel(name))
            return KeepClientsForNextLevel();
    } catch (const EngineError&) {
        // The level may be half built at this point, so it is torn down before the error travels
        // on.
        EndLevel(false);
        throw;
    }
    sv_persist.between_levels = false;
    Con_DevWrite("Server spawned.\n");
}

void SV_CollectSpawnParms() {
    sv_persist.server_flags = Com_TruncateToInt(progs_globals.server_flags);
    for (ClientSlot& slot : SV_Slots()) {
        if (!slot.active)
            continue;
        progs_globals.self_entity = *slot.player;
        PR_ExecuteProgram(progs_globals.change_parms_function);
        // Copied out at once, since the call for the next client writes its answer into the same
        // globals.
        slot.spawn_parameters = progs_globals.spawn_parm;
    }
}

void Host_ShutdownServer(bool crash) {
    if (sv_state.active || sv_persist.between_levels)
        EndLevel(crash);
}

void Host_ReleaseLevelMemory() {
    Con_DevWrite("Clearing memory\n");
    ForgetLevel();
    Mod_MarkAllForReload();
    // A mark of 0 means that none has been set, and freeing down to it would empty the low hunk
    // entirely.
    if (host_hunk_mark != 0)
        Hunk_FreeToLowMark(host_hunk_mark);
    cl_persist.signon = SIGNON_NONE;
    CL_ClearScene();
}

int SV_ModelIndex(std::string_view name) {
    const std::optional<int> index = sv_state.precached_models.Find(name);
    if (!index)
        Sys_Fatal("SV_ModelIndex: model %s not precached", std::string(name).c_str());
    return *index;
}
