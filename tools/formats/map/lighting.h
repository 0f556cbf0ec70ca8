// Bakes a map's lights into the lightmaps of its faces.
#pragma once

#include "formats/map/map.h"
#include "formats/map/model.h"

namespace formats::bsp {

// Fills in the faces' styles and samples. The world, which comes first, shadows every model; the others only
// themselves.
void BakeLight(const Map& map, std::vector<CompiledModel>& models);

} // namespace formats::bsp
