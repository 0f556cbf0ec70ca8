// The level's entity array: numbering, taking and releasing its records.
#include "server/progs/edict.h"

#include "core/console.h"
#include "core/error.h"
#include "core/memory/hunk.h"
#include "server/collision.h"
#include "server/progs/progs.h"
#include "server/server.h"

namespace {

// A freed record rests before it is used again, so that clients do not glide the old entity into the new one. Early in
// a level no client has seen it yet.
struct Rest {
    // A record freed before this level time may be reused at once. Under USUAL_REST, one freed at
    // 1.5 is ready immediately, while one freed at 10 is ready only once the time is past 10.5.
    float needless_before;
    double seconds;
};
constexpr Rest USUAL_REST{2, 0.5};
// Used only when the array is full, where a shorter wait is accepted before any entity still in
// use is given up.
constexpr Rest SHORT_REST{32, 0.05};

constexpr int EF_EXPENDABLE = 0x10;

bool HasRested(const edict& entity, Rest rest) {
    return entity.free && (entity.free_time < rest.needless_before || sv_state.time - entity.free_time > rest.seconds);
}

bool IsUnlitFlyer(const edict& entity) {
    const auto move_type = entity.fields.move_type;
    return !entity.fields.effects.Has(EF_DIM) &&
           (move_type == MoveType::Fly || move_type == MoveType::FlyMissile || move_type == MoveType::Bounce ||
            move_type == MoveType::TossWithoutGravity);
}

template <class Test>
edict* FirstAfterPlayers(Test accepts) {
    // Starts behind the world, which is 0, and the players, who are 1 to max_clients, so their
    // records are never handed out.
    for (int number = sv_persist.max_clients + 1; number < sv_edicts.count; ++number) {
        if (accepts(sv_edicts[number]))
            return &sv_edicts[number];
    }
    return nullptr;
}

// Goes from the least to the most harmful choice: a rested record, a new one at the end, a barely
// rested one, then an entity in use that is marked expendable, and last a flying or bouncing one
// without EF_DIM.
edict& ChooseRecord() {
    if (edict* rested = FirstAfterPlayers([](const edict& e) { return HasRested(e, USUAL_REST); }))
        return *rested;
    if (sv_edicts.count < MAX_EDICTS)
        return sv_edicts[sv_edicts.count++];
    if (edict* rested = FirstAfterPlayers([](const edict& e) { return HasRested(e, SHORT_REST); }))
        return *rested;
    if (edict* expendable = FirstAfterPlayers([](const edict& e) { return e.fields.effects.Has(EF_EXPENDABLE); }))
        return *expendable;
    if (edict* flyer = FirstAfterPlayers(IsUnlitFlyer)) {
        Con_DevWrite("Fly entity removed by engine, MAX_EDICTS error\n");
        return *flyer;
    }
    Sys_Fatal("ED_Alloc: no free edicts");
}

} // namespace

void ED_CreateArray(int max_clients) {
    // Zeroed memory is a row of cleared records in use.
    const std::span<uint8_t> memory = Hunk_AllocName(int64_t{MAX_EDICTS} * edict_size, "edicts");
    // With 8 clients the count starts at 9, for the world and records 1 to 8.
    sv_edicts = {reinterpret_cast<std::byte*>(memory.data()), max_clients + 1};
}

edict& EDICT_NUM(int number) {
    // The limit is the size of the array, not the count, so a record that has not yet joined the
    // game can be reached as well.
    if (number < 0 || number >= MAX_EDICTS || !sv_edicts.records)
        Host_Error("EDICT_NUM: bad number %i", number);
    return sv_edicts[number];
}

int NUM_FOR_EDICT(const edict& entity) {
    const EntityRef value = entity;
    if (!ED_IsInGame(value))
        Sys_Fatal("NUM_FOR_EDICT: bad pointer");
    // The division leaves no remainder, because ED_IsInGame accepts only whole multiples of
    // edict_size.
    return static_cast<int>(value.distance / edict_size);
}

edict& ED_Alloc() {
    edict& entity = ChooseRecord();
    // Needed for every source, since a reused record still holds its former entity's fields.
    ED_ClearFields(entity);
    return entity;
}

void ED_Release(edict& entity) {
    SV_DetachEdict(entity);
    entity.free = true;
    // HasRested measures the wait from this moment.
    entity.free_time = static_cast<float>(sv_state.time);

    EdictFields& fields = entity.fields;
    fields.model = {};
    fields.model_index = fields.colormap = fields.skin = fields.frame = 0;
    fields.takes_damage = TakesDamage::No;
    fields.solid = Solid::Not;
    fields.origin = fields.angles = {};
    fields.next_think = -1;
}

void ED_ClearFields(edict& entity) {
    // Counts in words rather than by the size of EdictFields, because the program's further fields
    // follow that struct and must be zeroed too.
    std::fill_n(entity.Words(), progs_field_count, ProgsWord{});
    entity.free = false;
}

void ED_RejectEntity(EntityRef value) {
    PR_ProgramError("bad entity value %u", value.distance);
}
