// The map builder: from brushes, entities and lights to a BSP file of version 29 or 30.
#include "formats/map/map.h"

#include "formats/map/bsp_file.h"
#include "formats/map/lighting.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace formats {
namespace {

// The shortest text that reads back the same, and never with an exponent, which the engine does not parse.
std::string NumberText(float value) {
    // Long enough for any finite float in fixed notation: the largest has 39 digits, and the
    // smallest needs fewer than 64 characters.
    std::array<char, 64> text;
    // Adding zero turns -0 into 0, which would otherwise be written as "-0".
    return {text.data(),
            std::to_chars(text.data(), text.data() + text.size(), value + 0.0f, std::chars_format::fixed).ptr};
}

// Works on a copy, so the key added here does not reach the caller's entity. The `origin` field
// wins over a key of the same name.
std::string EntityText(MapEntity entity) {
    if (entity.origin)
        entity.Set("origin", *entity.origin);
    std::string text = "{\n";
    for (const auto& [key, value] : entity.keys)
        text += "\"" + key + "\" \"" + value + "\"\n";
    return text + "}\n";
}

bsp::CompiledModel CompileWorld(const Map& map) {
    // Judged by fill alone, so an Air brush given to Add makes the surroundings solid just as
    // AddRoom does.
    const bool has_rooms =
        std::any_of(map.brushes.begin(), map.brushes.end(), [](const Brush& brush) { return brush.fill == Fill::Air; });
    return bsp::CompileModel({map.brushes.begin(), map.brushes.end()},
                             {map.version, {}, has_rooms ? Fill::Solid : Fill::Air, map.visibility});
}

} // namespace

// A replaced value keeps its key's place, so the order in the file is that of first setting.
MapEntity& MapEntity::Set(std::string_view key, std::string_view value) {
    const auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& pair) { return pair.first == key; });
    if (found == keys.end())
        keys.emplace_back(key, value);
    else
        found->second = value;
    return *this;
}

MapEntity& MapEntity::Set(std::string_view key, float value) {
    return Set(key, NumberText(value));
}

MapEntity& MapEntity::Set(std::string_view key, Vec3 value) {
    return Set(key, NumberText(value.x) + " " + NumberText(value.y) + " " + NumberText(value.z));
}

Brush& Map::Add(Brush brush) {
    // A deque does not move its elements when it grows at the end, which keeps earlier references
    // valid.
    return brushes.emplace_back(std::move(brush));
}

Brush& Map::AddRoom(Vec3 mins, Vec3 maxs, const Material& material) {
    return AddBox(mins, maxs, material).Filled(Fill::Air);
}

Brush& Map::AddBox(Vec3 mins, Vec3 maxs, const Material& material) {
    return Add(BoxBrush(mins, maxs, material));
}

Brush& Map::AddLiquid(Vec3 mins, Vec3 maxs, Fill fill) {
    // Any fill other than Lava and Slime is textured as water.
    return AddBox(mins, maxs, fill == Fill::Lava ? "*lava" : fill == Fill::Slime ? "*slime" : "*water").Filled(fill);
}

Brush& Map::AddSky(Vec3 mins, Vec3 maxs, const Material& material) {
    return AddBox(mins, maxs, material).Filled(Fill::Sky);
}

MapEntity& Map::AddEntity(std::string_view classname, Vec3 origin) {
    // The origin stays in its field until the text is written, so it can still be changed through
    // the returned reference.
    return entities.emplace_back(MapEntity{.origin = origin}).Set("classname", classname);
}

MapEntity& Map::AddBrushEntity(std::string_view classname, Brush brush) {
    return entities.emplace_back(MapEntity{.brushes = {std::move(brush)}}).Set("classname", classname);
}

// The world is compiled first because BakeLight takes models[0] for it, and because submodels
// count from 1. Light is baked only once every model exists, and the file is written from the lit
// faces.
BuiltMap BuildMap(const Map& map) {
    std::vector<bsp::CompiledModel> models;
    models.push_back(CompileWorld(map));
    std::string entity_text = EntityText(map.world);
    // A copy, so that the "model" key is not left behind in the caller's map.
    for (MapEntity entity : map.entities) {
        if (!entity.brushes.empty()) {
            // Must precede the push: with only the world compiled the size is 1, which names the
            // first submodel "*1".
            entity.Set("model", "*" + std::to_string(models.size()));
            models.push_back(bsp::CompileModel(entity.brushes, {map.version, entity.origin.value_or(Vec3())}));
        }
        entity_text += EntityText(std::move(entity));
    }
    bsp::BakeLight(map, models);
    return bsp::WriteBspFile(map, models, entity_text);
}

} // namespace formats
