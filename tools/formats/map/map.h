// The map builder: from brushes, entities and lights to a BSP file of version 29 or 30.
//
//     formats::Map map;
//     map.AddRoom({-256, -256, 0}, {256, 256, 192});
//     map.AddBox({64, -32, 0}, {128, 32, 16});
//     map.AddEntity("info_player_start", {0, 0, 24}).Set("angle", 90);
//     map.AddBrushEntity("func_door", formats::BoxBrush({-8, 64, 0}, {8, 128, 96}));
//     const Bytes file = formats::BuildMap(map).bsp;
//
// A world with a room in it is endless rock from which the rooms are dug, so it cannot leak; a world without one is
// endless air. Brushes apply in order, each replacing what was there and painting the surfaces it touches, except
// that a liquid only ever takes the place of air. Sky stops boxes, but not lines.
#pragma once

#include "core/bytes.h"
#include "formats/map/brush.h"

#include <deque>

namespace formats {

struct MapEntity {
    // Adds the key, or replaces its value.
    MapEntity& Set(std::string_view key, std::string_view value);
    MapEntity& Set(std::string_view key, float value);
    MapEntity& Set(std::string_view key, Vec3 value);

    std::vector<std::pair<std::string, std::string>> keys;

    // In world coordinates. They become the next submodel ("*1", "*2", ...), named by the key "model".
    std::vector<Brush> brushes;

    // Written as the key "origin" when present. A submodel is stored relative to it, and so turns about it.
    std::optional<Vec3> origin;
};

// Brightness is in the units of the light samples, where 128 shows a texture as it is and 255 is the most.
struct MapLight {
    Vec3 origin;
    float brightness = 200; // at the light, fading to nothing at `range`
    Vec3 color = {1, 1, 1};
    int style = 0; // a face keeps its four brightest styles
    float range = 400;
    float size = 0; // the radius of the source, which softens its shadows
};

// Light that does not come from a point. Colours here include their brightness.
struct MapDaylight {
    Vec3 ambient; // everywhere, dimmed in corners
    Vec3 sky;     // from every part of a Fill::Sky brush
    Vec3 sun;     // through Fill::Sky brushes, from one direction
    Vec3 toward_sun = {0, 0, 1};
};

struct Map {
    // The returned references stay valid while the map lives.
    Brush& Add(Brush brush);
    Brush& AddRoom(Vec3 mins, Vec3 maxs, const Material& material = {}); // air; rooms that touch are joined
    Brush& AddBox(Vec3 mins, Vec3 maxs, const Material& material = {});
    Brush& AddLiquid(Vec3 mins, Vec3 maxs, Fill fill = Fill::Water); // textured "*water", "*slime" or "*lava"
    Brush& AddSky(Vec3 mins, Vec3 maxs, const Material& material = "sky");
    MapEntity& AddEntity(std::string_view classname, Vec3 origin);
    MapEntity& AddBrushEntity(std::string_view classname, Brush brush);

    int version = 29;
    MapEntity world = {{{"classname", "worldspawn"}}}; // its keys; the world's brushes are `brushes`
    std::deque<Brush> brushes;
    std::deque<MapEntity> entities;

    // Without any light the file has no light data, and is drawn at full brightness.
    std::vector<MapLight> lights;
    MapDaylight daylight;
    float light_ceiling = 255; // bright light levels off here and keeps its hue

    // Mip textures as a WAD holds them (with a palette for version 30), stored first and in this order whether or not
    // a face shows them. Any other texture that a material names gets a chequered stand-in of 16 by 16 texels (256 by
    // 128 when its name begins "sky").
    std::vector<Bytes> textures;
    bool embed_textures = true; // false stores only names and sizes, for the archives of the world's "wad" key

    bool visibility = true; // false writes no rows: every leaf sees every other
};

struct BuiltMap {
    Bytes bsp;
    Bytes lit; // the ".lit" file of a lit version-29 map, otherwise empty
};

// The same map always gives the same bytes. Throws a std::exception for a brush that encloses nothing or is not
// closed, and for a map that exceeds the format's limits.
BuiltMap BuildMap(const Map& map);

} // namespace formats
