// The model manager: one record for each name, at one address for the whole run, loaded when it is asked for.
#pragma once

#include "core/memory/cache.h"
#include "resources/brush.h"
#include "resources/model_effects.h"

struct AliasHeader;
struct Picture;
struct SpriteData;

constexpr int MAX_MOD_KNOWN = 2048;

enum class ModelType { Brush, Sprite, Alias, Picture };
enum class AliasFormat { None, Mdl, Md2 };

// The flags of a model's file. The first trail that is set is the one left.
enum ModelFlag : unsigned {
    MF_MISSILETRAIL = 0x1,
    MF_GRENADETRAIL = 0x2,
    MF_BLOODTRAIL = 0x4,
    MF_SPIN = 0x8,
    MF_TRACERFORWARD = 0x10,
    MF_BLOODTRAIL2 = 0x20,
    MF_TRACERSIDEWAYS = 0x40,
    MF_TRACERPURPLE = 0x80,
};

struct Model {
    FixedString<255> name;
    bool needload = true;
    ModelType type = ModelType::Brush;
    AliasFormat alias_format = AliasFormat::None;
    int numframes = 0;
    bool random_sync = false; // each entity animates from a phase of its own
    unsigned flags = 0;
    Vec3 mins, maxs;
    float radius = 0; // brush models only

    float glow_radius = 0;
    Vec3 glow_color;
    bool noshadow = false;
    bool fullbright = false;
    bool drawmesh = false;
    bool builtin = false; // a "progs/fx_" model, which has no file and shows only its effects
    ModelEffectFields effect;

    // One of these, by type.
    BrushData brush;
    const SpriteData* sprite = nullptr;
    CacheHandle extradata;
    const Picture* picture = nullptr;
};

// From the origin to the farthest corner of a box.
inline float Mod_BoundsRadius(Vec3 mins, Vec3 maxs) {
    return Length(Max(Max(mins, -mins), Max(maxs, -maxs)));
}

// Set from the load of a version-30 map until the next brush model is loaded.
inline bool mod_version30 = false;

void Mod_Setup();

// The record of exactly that name, registered if it is new.
Model& Mod_FindOrAdd(std::string_view name);

// The loaded model. A missing one gives null, or is fatal when required; a map of an unknown version gives null, or is
// a Host_Error when required. A load that fails leaves the record unloaded and the hunk as it was.
enum class Need { Optional, Required };
Model* Mod_LoadByName(std::string_view name, Need need = Need::Optional);

// The same for a model that a server asks for: whatever would end the program is a Host_Error with the same text.
Model* Mod_LoadForServer(std::string_view name, Need need = Need::Optional);

// Keeps an alias model's cached data from being the next to go.
void Mod_TouchByName(std::string_view name);

// The cached data of an alias model, loaded again if it was evicted. Valid until the next hunk or cache allocation.
const AliasHeader& Mod_Extradata(Model& model);

// Called before the level's memory is freed: only alias models outlive it.
void Mod_MarkAllForReload();

// A point on a plane is in front of it.
BspLeaf& Mod_PointInLeaf(Vec3 point, const Model& model);

// One bit for each leaf from leaf 1 on, set for those that `leaf` can see. Valid until the next call.
ByteSpan Mod_LeafVisibility(const BspLeaf& leaf, const Model& model);

inline bool Mod_RowHasBit(ByteSpan row, int bit) {
    return row[static_cast<size_t>(bit) / 8] >> (bit % 8) & 1;
}

// The `mcache` command.
void Mod_McacheCommand();
