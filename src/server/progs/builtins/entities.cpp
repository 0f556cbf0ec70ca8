// The builtins that make, place, find and move entities.
#include "resources/model.h"
#include "server/collision.h"
#include "server/level.h"
#include "server/monster_move.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/progs/entity_text.h"
#include "server/progs/precache.h"
#include "server/server.h"
#include "server/snapshot.h"

namespace {

constexpr float MAX_DROP = 256;

// The values are the numbers that the game logic passes to PF_CountEntities, so their order must
// stay. Any number beyond them counts the stepping entities.
enum class CountMode { All, InUse, WithModel, Solid };

// The bounds are checked before anything is written; equal mins and maxs pass. Attaching comes
// last, so that it sees the new box.
void PF_SetBoundsOf(edict& entity, Vec3 mins, Vec3 maxs) {
    if (mins.x > maxs.x || mins.y > maxs.y || mins.z > maxs.z)
        PR_ProgramError("backwards mins/maxs");
    entity.fields.mins = mins;
    entity.fields.maxs = maxs;
    entity.fields.size = maxs - mins;
    SV_AttachEdict(entity);
}

// Returns the first entity in use after parameter 0 that passes the test, or the world.
template <class Test>
void ReturnNext(Test accepts) {
    // Starting one past the given entity lets the game logic walk the list: it passes the world,
    // number 0, first, then each result in turn, until the world comes back.
    for (const edict& entity : ED_InUse(NUM_FOR_EDICT(PF_Entity(0)) + 1)) {
        if (accepts(entity))
            return PF_Return(entity);
    }
    PF_Return(EntityRef{});
}

} // namespace

void PF_NewEntity() {
    PF_Return(ED_Alloc());
}

void PF_FreeEntity() {
    ED_Release(PF_Entity(0));
}

void PF_PlaceEntity() {
    edict& entity = PF_Entity(0);
    entity.fields.origin = PF_Vector(1);
    SV_AttachEdict(entity);
}

void PF_SetBounds() {
    PF_SetBoundsOf(PF_Entity(0), PF_Vector(1), PF_Vector(2));
}

// The name must be in the precache list already; its index there also picks the model. The
// entity's box is replaced by the model's, so bounds of its own have to be set after this call.
void PF_AssignModel() {
    edict& entity = PF_Entity(0);
    const std::string_view name = PR_SubstituteModel(PF_Text(1));
    const std::optional<int> index = sv_state.precached_models.Find(name);
    if (!index)
        PR_ProgramError("no precache: %s\n", name.data());

    // The list's own copy of the name outlasts a parameter that lies in a builtin's buffer.
    const auto slot = static_cast<size_t>(*index);
    // Slot 0 keeps the reference that the game logic passed.
    entity.fields.model =
        slot == 0 ? PF_Parm<StringRef>(1) : PR_LendString(sv_state.precached_models.Names()[slot].c_str());
    entity.fields.model_index = static_cast<float>(slot);
    const Model* model = sv_state.models[slot];
    // A slot without a model gives a box of no size at the origin of the entity.
    PF_SetBoundsOf(entity, model ? model->mins : Vec3{}, model ? model->maxs : Vec3{});
}

void PF_MakeStaticEntity() {
    edict& entity = PF_Entity(0);
    // The message is written from the entity's fields, so this has to come before the release.
    SV_WriteStaticEntity(entity, SV_ModelIndex(entity.fields.model.view()));
    ED_Release(entity);
}

void PF_NextEntity() {
    ReturnNext([](const edict&) { return true; });
}

void PF_Find() {
    const auto field = PF_Parm<uint32_t>(1);
    // The field is a word index into the entity, so it is checked before the search reads through
    // it.
    if (!ED_IsField(field))
        ED_RejectField(field);
    const std::string_view wanted = PF_Text(2);
    ReturnNext([&](const edict& entity) {
        const char* text = PR_FindString(entity.Words()[field].As<StringRef>());
        // A string that can't be found matches nothing, not even an empty text.
        return text && text == wanted;
    });
}

// Links the entities through their `chain` fields, each new one in front: finding 3, 7 and 9
// returns 9, which leads to 7, 3 and then the world. A later search overwrites the links of those
// it finds. Distance is taken to the centre of the box, and entities that aren't solid are left
// out.
void PF_EntitiesInRadius() {
    const Vec3 origin = PF_Vector(0);
    const float radius = PF_Float(1);
    EntityRef chain;
    for (edict& entity : ED_InUse(1)) {
        if (entity.fields.solid != Solid::Not && Length(origin - entity.fields.Center()) <= radius) {
            entity.fields.chain = chain;
            chain = entity;
        }
    }
    PF_Return(chain);
}

void PF_CountEntities() {
    const EntityCounts counts = ED_CountEntities();
    switch (static_cast<CountMode>(PF_Int(0))) {
    // Takes the size of the list itself, not the tally of entities in use.
    case CountMode::All: return PF_Return(sv_edicts.count);
    case CountMode::InUse: return PF_Return(counts.in_use);
    case CountMode::WithModel: return PF_Return(counts.with_model);
    case CountMode::Solid: return PF_Return(counts.solid);
    }
    PF_Return(counts.stepping);
}

void PF_StepMove() {
    edict& self = *progs_globals.self_entity;
    if (!self.fields.flags.Has(FLAG_ON_GROUND | FLAG_FLY | FLAG_SWIM))
        return PF_Return(false);

    const bool moved = SV_TryMonsterStep(self, SV_MoveAlongYaw(PF_Float(0), PF_Float(1)), true);
    progs_globals.self_entity = self; // the step may have run touch functions
    PF_Return(moved);
}

void PF_StepToGoal() {
    if (!SV_StepToGoal(*progs_globals.self_entity, PF_Float(0)))
        PF_Return(false);
}

void PF_TurnTowardIdealYaw() {
    SV_TurnTowardIdealYaw(*progs_globals.self_entity);
}

// Sweeps the entity's box down by at most 256 units. When it meets no floor, or is stuck in solid
// from the start, the entity stays untouched and the result is false.
void PF_DropToGround() {
    edict& self = *progs_globals.self_entity;
    const Vec3 origin = self.fields.origin;
    const TraceResult trace = SV_SweepEntity(self, origin, origin - Vec3{0, 0, MAX_DROP});
    if (trace.fraction == 1 || trace.all_solid)
        return PF_Return(false);

    self.fields.origin = trace.end_pos;
    // Attached again only after the origin has changed, so that it is filed under its new place.
    SV_AttachEdict(self);
    self.fields.flags.Set(FLAG_ON_GROUND);
    // A hit that names no entity leaves the world as the ground.
    self.fields.ground_entity = trace.ent ? *trace.ent : EntityRef{};
    PF_Return(true);
}

void PF_OnSolidGround() {
    PF_Return(SV_HasFloorUnder(PF_Entity(0)));
}
