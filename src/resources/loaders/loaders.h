// The model loaders, as the model manager sees them. A loader fills in a draft, which becomes the model's record only
// when the whole file was sound. Damage without a message of its own is raised as DamagedData.
#pragma once

#include "core/byte_reader.h"
#include "resources/model.h"

// The synctype of a model or sprite whose entities each animate from a phase of their own.
constexpr int SYNC_RANDOM = 1;

// The type of a skin or frame that is not a group.
constexpr int TYPE_SINGLE = 0;

struct ModelLoad {
    ByteSpan file;
    std::string_view hunk_name;
    bool is_level = false; // no other brush model was loaded since the level's memory was freed

    Model model;
    std::vector<Model> submodels; // "*1" and on
    Bytes alias_block;            // what goes into the cache
};

// False, after a console line, for a file of another version.
bool Mod_LoadBrushModel(ModelLoad& load);

void Mod_LoadAliasModel(ModelLoad& load);
void Mod_LoadMd2(ModelLoad& load);
void Mod_LoadSpriteModel(ModelLoad& load);

// The MDL file that stands in for every "progs/fx_" model.
ByteSpan Mod_BuiltinFxModel();

inline float Mod_ReadFinite(ByteReader& reader) {
    const float value = reader.F32();
    Require(std::isfinite(value), "a number that is not finite");
    return value;
}

inline Vec3 Mod_ReadFiniteVector(ByteReader& reader) {
    return {Mod_ReadFinite(reader), Mod_ReadFinite(reader), Mod_ReadFinite(reader)};
}
