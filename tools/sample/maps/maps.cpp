// Builds the game's two maps and the files that go with them.
#include "sample/maps/maps.h"

#include "formats/wad.h"
#include "sample/maps/textures.h"
#include "sample/palette.h"

#include <set>

namespace sample {
namespace {

// Turns the two map designs into files of the game. AddMaps paints the world textures once;
// AddStart and AddArena each pick out those that their design uses, attach them and build the map.
// They differ in where the pictures go: start leaves the embedding of textures at the map's
// default, while arena turns it off and packs its textures in the WAD named here. That name serves
// both as the world's `wad` key and as the packed file's name.
constexpr std::string_view ARENA_WAD = "arena.wad";

// Settings outlast their map, so each map sets all that either one changes.
constexpr std::string_view START_SETTINGS = R"(// The Observatory: clear water and a working mirror
r_wateralpha 0.7
r_mirroralpha 0.25
r_wave 2
r_autolava 2
r_grassdensity -0.6
sv_skyvalue 2
sv_skydim 1.5
sv_skyspeedscale 24
sv_skyflattern 3
)";

constexpr std::string_view ARENA_SETTINGS = R"(// The Summit: a shower under the stars, and a glow over the lava
r_wateralpha 1
r_mirroralpha 1
r_wave 2
r_autolava 7
)";

// All frames of an animation go by the name that follows their number.
std::string_view FamilyOf(std::string_view texture) {
    // Drops the plus sign and one character of frame number: "+0fire" and "+1fire" both give
    // "fire". A lone "+" would make substr throw.
    return texture.starts_with('+') ? texture.substr(2) : texture;
}

std::vector<WorldTexture> TexturesOf(const formats::Map& map, std::vector<WorldTexture> textures) {
    std::set<std::string_view> used;
    const auto note = [&](const auto& brushes) {
        for (const formats::Brush& brush : brushes)
            for (const formats::BrushSide& side : brush.sides)
                used.insert(FamilyOf(side.material.texture));
    };
    note(map.brushes);
    for (const formats::MapEntity& entity : map.entities)
        note(entity.brushes);
    // Whole families stay: one frame on a brush, in the world or in an entity, keeps the other
    // frames of its animation too.
    std::erase_if(textures, [&](const WorldTexture& texture) { return !used.contains(FamilyOf(texture.name)); });
    return textures;
}

void AddStart(Game& game, const std::vector<WorldTexture>& textures) {
    formats::Map map = DesignStart();
    for (const WorldTexture& texture : TexturesOf(map, textures))
        map.textures.push_back(formats::WriteMipTexture(texture.name, texture.image));
    formats::BuiltMap built = formats::BuildMap(map);
    game.loose["maps/start.bsp"] = std::move(built.bsp);
    game.loose["maps/start.lit"] = std::move(built.lit);
    game.settings["maps/cfgs/start.cfg"] = TextFile(START_SETTINGS);
}

void AddArena(Game& game, const std::vector<WorldTexture>& textures) {
    formats::Map map = DesignArena();
    map.world.Set("wad", ARENA_WAD);
    map.embed_textures = false;
    std::vector<formats::Lump> lumps;
    for (const WorldTexture& texture : TexturesOf(map, textures)) {
        map.textures.push_back(formats::WriteMipTexture(texture.name, texture.image, GamePalette()));
        lumps.push_back({texture.name, formats::LumpType::MipTexture, map.textures.back()});
    }
    game.packed["textures/" + std::string(ARENA_WAD)] = formats::WriteWad3(lumps);
    game.loose["maps/arena.bsp"] = formats::BuildMap(map).bsp;
    game.settings["maps/cfgs/arena.cfg"] = TextFile(ARENA_SETTINGS);
}

} // namespace

void AddMaps(Game& game) {
    const std::vector<WorldTexture> textures = PaintWorldTextures();
    AddStart(game, textures);
    AddArena(game, textures);
    // merge adds only names that `packed` lacks; a script under a name already there is dropped
    // with the temporary.
    game.packed.merge(TextureScriptFiles());
}

} // namespace sample
