// What a loaded game must be like before it may be played.
#include "host/save_check.h"

#include "core/byte_reader.h"
#include "resources/model.h"
#include "server/physics.h"
#include "server/progs/edict.h"
#include "server/progs/program.h"
#include "server/server.h"

namespace {

// Goes over a level whose save blocks have just been parsed and throws through Require at the
// first value that does not hold. The world comes first, then the entities that ED_InUse yields,
// then the globals marked as saved. Entity fields and globals share one test for references, which
// finds each word through its definition's offset. The level itself is not changed.
constexpr int WORLD_MODEL_INDEX = 1;
constexpr int SAVED_PLAYER = 1; // only games of one player are saved

bool IsBrushPusher(const EdictFields& fields) {
    // The index was read as a float and may be negative: -1 turns into 4294967295, so the one
    // comparison with size() rules out both ends.
    const auto index = static_cast<unsigned>(Com_TruncateToInt(fields.model_index));
    const Model* model = index < sv_state.models.size() ? sv_state.models[index] : nullptr;
    return fields.move_type == MoveType::Pusher && model && model->type == ModelType::Brush;
}

void CheckWorld(const edict& world) {
    Require(!world.free && world.fields.model_index == WORLD_MODEL_INDEX && world.fields.solid == Solid::Brush,
            "Savegame has no world");
}

void CheckReference(const ProgsDef& def, const ProgsWord* words) {
    Require(def.type != ProgsType::Entity || ED_IsInGame(words[def.word].As<EntityRef>()),
            "Savegame refers to an entity that it lacks");
}

void CheckEntity(const edict& entity) {
    const EdictFields& fields = entity.fields;
    const bool is_player = NUM_FOR_EDICT(entity) == SAVED_PLAYER;
    Require(SV_CanMove(entity, is_player), "Savegame has a bad movetype");
    Require(fields.solid != Solid::Brush || IsBrushPusher(fields), "Savegame has a bad brush entity");
    // Only edict 1 is held to this; other entities may carry any weapon model.
    Require(!is_player || sv_state.precached_models.Find(fields.weapon_model.view()),
            "Savegame has a weapon model that is not precached");
    for (const ProgsDef& def : progs_field_defs)
        CheckReference(def, entity.Words());
}

} // namespace

void Host_CheckLoadedLevel() {
    CheckWorld(sv_edicts[0]);
    for (const edict& entity : ED_InUse())
        CheckEntity(entity);
    for (const ProgsDef& def : progs_global_defs) {
        if (def.saved)
            CheckReference(def, PR_GlobalWords());
    }
}
