// The textures of the game's maps.
#pragma once

#include "formats/image.h"
#include "formats/map/brush.h"
#include "formats/pack.h"

namespace sample {

// Two texels to a unit, which also puts the light samples eight units apart.
constexpr float FINE = 0.5f;

inline const formats::Material STONE_WALL = {"stone_wall", FINE};
inline const formats::Material TEAL_BRICK = {"teal_brick", FINE};
inline const formats::Material SANDSTONE = {"sandstone", FINE};
inline const formats::Material FLAGSTONES = {"flagstones", FINE};
inline const formats::Material TILES = {"tiles", FINE};
inline const formats::Material FLUTES = {"flutes", FINE};
inline const formats::Material ROCK = {"rock", 2};
inline const formats::Material BRASS = {"brass", FINE};
inline const formats::Material VERDIGRIS = {"verdigris", 1};
inline const formats::Material TIMBER = {"timber", FINE};
inline const formats::Material MOSS = {"moss", FINE};
inline const formats::Material GRASS = {"grx_moss", FINE}; // the engine plants a tuft on each corner
inline const formats::Material COALS = {"coals", FINE};
inline const formats::Material CRYSTAL = {"crystal", FINE};
inline const formats::Material GRATE = {"{grate", FINE}; // see-through on a version-30 entity

// Bands, 16 units high.
inline const formats::Material MOULDING = {"moulding", FINE};
inline const formats::Material GLYPH_BAND = {"glyph_band", FINE};

// Pictures, to be placed with Material::At. Their sizes in units:
inline const formats::Material DOOR_LEAF = {"door_leaf", FINE};   // 64 by 128
inline const formats::Material STAR_CHART = {"star_chart", FINE}; // 128 by 128
inline const formats::Material RUNE = {"+0rune", FINE};           // 32 by 32, pulsing
inline const formats::Material BUTTON = {"+0button", FINE};       // 32 by 32, lit when pressed
inline const formats::Material MIRROR = {"window02_1", 1};        // 128 by 128
inline const formats::Material BANNER = {"banner", FINE};         // 64 by 128, stirred by its script

// Moved by their scripts.
inline const formats::Material CONDUIT = {"conduit", FINE}; // 16 wide
inline const formats::Material LAVA_FALL = {"lava_fall", 1};

inline const formats::Material WATER = {"*water", 2};
inline const formats::Material LAVA = {"*lava", 2};
inline const formats::Material PORTAL = {"*teleport", 1};
inline const formats::Material NIGHT_SKY = {"skynight"};
inline const formats::Material CLEAR_SKY = {"sky_clear"};

struct WorldTexture {
    std::string name;
    formats::IndexedImage image;
};

std::vector<WorldTexture> PaintWorldTextures();

// "scripts/textures.txt" and the pictures that its stages name.
formats::Files TextureScriptFiles();

} // namespace sample
