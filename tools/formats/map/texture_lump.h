// The textures of a map: their numbers, and the lump that holds them.
#pragma once

#include "formats/map/map.h"

namespace formats::bsp {

class TextureLump {
public:
    explicit TextureLump(const Map& map);

    // Adds a stand-in for a name that the map has no texture for.
    int NumberOf(const std::string& name);

    Bytes Write() const;

private:
    bool with_palettes, embedded;
    std::vector<std::string> names;
    std::vector<Bytes> textures;
};

} // namespace formats::bsp
