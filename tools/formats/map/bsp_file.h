// Lays compiled models out as the lumps of a BSP file.
#pragma once

#include "formats/map/map.h"
#include "formats/map/model.h"

namespace formats::bsp {

// The world is the first model. Throws when a table outgrows the numbers that refer to it.
BuiltMap WriteBspFile(const Map& map, const std::vector<CompiledModel>& models, std::string_view entity_text);

} // namespace formats::bsp
