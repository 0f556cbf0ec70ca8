// The server's entities: their record, the level's array of them, and taking and releasing one.
#pragma once

#include "core/list_link.h"
#include "server/progs/fields.h"
#include "world/protocol.h"

#include <array>

constexpr int MAX_ENTITY_LEAVES = 64;

struct edict {
    bool free = false;
    int leaf_count = 0;
    std::array<int16_t, MAX_ENTITY_LEAVES> leaf_numbers{};
    EntityState baseline;
    float free_time = 0;
    ListLink area_link;   // into a sector's list; next to the box, which a walk through that list reads
    EdictFields fields{}; // the program's further fields follow

    edict() = default;
    edict(const edict&) = delete;
    edict& operator=(const edict&) = delete;

    // All the fields; there are progs_field_count of them.
    ProgsWord* Words() { return reinterpret_cast<ProgsWord*>(&fields); }
    const ProgsWord* Words() const { return reinterpret_cast<const ProgsWord*>(&fields); }
};

inline edict& ED_FromAreaLink(ListLink& link) {
    return *reinterpret_cast<edict*>(reinterpret_cast<std::byte*>(&link) - offsetof(edict, area_link));
}

// Both are set by PR_LoadProgs.
inline uint32_t progs_field_count = SYSTEM_FIELD_WORDS;
inline uint32_t edict_size = sizeof(edict);

// The level's MAX_EDICTS records. Entity 0 is the world, and the players follow it.
struct EdictArray {
    std::byte* records = nullptr;
    int count = 0; // how many are in the game, free ones included; 0 between levels

    // The number is not checked.
    edict& operator[](int number) const {
        return *reinterpret_cast<edict*>(records + static_cast<size_t>(number) * edict_size);
    }
};

inline EdictArray sv_edicts;

// Takes the array from the hunk, with the world and the players in the game. Call it after PR_LoadProgs.
void ED_CreateArray(int max_clients);

// `for (edict& entity : ED_InUse(1))` visits the entities from that number on that are not free, including those that
// are made on the way.
class ED_InUse {
public:
    struct End {};

    explicit ED_InUse(int first = 0) : number(first) { SkipFree(); }

    ED_InUse begin() const { return *this; }
    End end() const { return {}; }
    edict& operator*() const { return sv_edicts[number]; }
    bool operator!=(End) const { return number < sv_edicts.count; }
    void operator++() {
        ++number;
        SkipFree();
    }

private:
    void SkipFree() {
        while (number < sv_edicts.count && sv_edicts[number].free)
            ++number;
    }

    int number;
};

// A number outside the array is a Host_Error.
edict& EDICT_NUM(int number);

// A record that is not in the game is fatal.
int NUM_FOR_EDICT(const edict& entity);

// A cleared entity in use. When the array is full, one that is little missed is taken over; finding none is fatal.
edict& ED_Alloc();

// Unlinks an entity from the world and frees it. Most of its fields stay readable until it is given out again.
void ED_Release(edict& entity);

// Zeroes every field and marks the record in use.
void ED_ClearFields(edict& entity);

// Fields that a program may lack. All are floats but Targetname.
enum class ExtraField {
    AmmoShells1,
    AmmoNails1,
    AmmoLavaNails,
    AmmoRockets1,
    AmmoMultiRockets,
    AmmoCells1,
    AmmoPlasma,
    Alpha,
    Items2,
    Gravity,
    Autoanimagic,
    AutoanimagicLowframe,
    Targetname,
    FadeMode,     // only in a program of the enhanced set
    PullStrength, // likewise
    Count,
};

// Word offsets, 0 for a field that the program lacks.
inline std::array<uint32_t, static_cast<size_t>(ExtraField::Count)> extra_field_offset{};

inline bool ED_HasExtraField(ExtraField field) {
    return extra_field_offset[static_cast<size_t>(field)] != 0;
}

// A field that the program lacks reads as 0, or as the empty string.
template <class T = float>
T ED_GetExtra(const edict& entity, ExtraField field) {
    return ED_HasExtraField(field) ? entity.Words()[extra_field_offset[static_cast<size_t>(field)]].As<T>() : T{};
}

// Does nothing when the program lacks the field.
inline void ED_SetExtra(edict& entity, ExtraField field, float value) {
    if (ED_HasExtraField(field))
        entity.Words()[extra_field_offset[static_cast<size_t>(field)]].Set(value);
}

inline bool ED_IsInGame(EntityRef value) {
    return value.distance % edict_size == 0 && value.distance / edict_size < static_cast<uint32_t>(sv_edicts.count);
}

[[noreturn]] void ED_RejectEntity(EntityRef value);

inline EntityRef::EntityRef(const edict& entity)
    : distance(static_cast<uint32_t>(reinterpret_cast<const std::byte*>(&entity) - sv_edicts.records)) {}

inline edict& EntityRef::operator*() const {
    if (!ED_IsInGame(*this))
        ED_RejectEntity(*this);
    return *reinterpret_cast<edict*>(sv_edicts.records + distance);
}
