// What the files of the map loader share.
#pragma once

#include "core/memory/hunk.h"
#include "resources/loaders/loaders.h"

constexpr int MAX_MAP_LEAVES = 32768;
constexpr int BYTES_PER_SAMPLE = 3; // of light: red, green and blue

inline ByteSpan Mod_CopyToHunk(ByteSpan bytes, std::string_view name) {
    const std::span<uint8_t> copy = Hunk_AllocArray<uint8_t>(bytes.size(), name);
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    return copy;
}

constexpr size_t Mod_VisRowLength(int64_t leaf_count) {
    return static_cast<size_t>(leaf_count + 7) / 8;
}

// Fills the row from its run-length form. False when that ends too soon.
bool Mod_ExpandVisRow(ByteSpan compressed, std::span<uint8_t> row);

// Selects the sky box and registers the texture archives that the first entity names.
void Mod_ReadWorldspawnKeys(std::string_view entities);

// Makes the model's textures, with their pictures and animation chains.
void Mod_ReadTextures(ModelLoad& load, ByteSpan lump);

// The chequered stand-in for a texture without a picture, uploaded when it is first asked for.
const BrushTexture& R_CreateNoTexture();

// The RGB samples of versions 29 and 30, on the hunk. `needed` is the number of bytes that the faces use.
ByteSpan Mod_ReadLightingZ1(const ModelLoad& load, ByteSpan lump, int64_t needed);
ByteSpan Mod_ReadLightingHL(const ModelLoad& load, ByteSpan lump);

// Cuts a sky or liquid surface into polygons along a grid of gl_subdivide_size.
void R_TessellateWarpSurface(Surface& surface, std::string_view hunk_name);
