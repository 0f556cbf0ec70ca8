// The game's two maps.
#pragma once

#include "formats/map/map.h"
#include "sample/game.h"

namespace sample {

// Brushes, entities and lights, without the textures' pictures.
formats::Map DesignStart();
formats::Map DesignArena();

// Adds both maps with their textures, texture scripts and settings.
void AddMaps(Game& game);

} // namespace sample
