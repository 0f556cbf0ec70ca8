// One model of a map, the world or an entity's, compiled from its brushes.
#pragma once

#include "formats/map/faces.h"
#include "formats/map/visibility.h"

namespace formats::bsp {

struct CompiledModel {
    Vec3 origin; // where the model's own coordinates are in the world
    Bounds bounds;
    Tree tree;
    std::vector<Face> faces;
    std::vector<Tree> hulls; // for boxes: two for version 29, whose third hull is its first, and three for version 30
    Visibility visibility;   // empty when it was not asked for
};

struct ModelOptions {
    int version = 29;
    Vec3 origin;
    Fill background = Fill::Air;
    bool visibility = false;
};

CompiledModel CompileModel(std::vector<Brush> brushes, const ModelOptions& options);

} // namespace formats::bsp
