// Flat shapes made of straight lines. Coordinates are in screen pixels, y downward; a point's z is 0.
#pragma once

#include "sample/paint.h"

namespace sample {

using Path = std::vector<Vec3>;

struct Shape {
    std::vector<Path> paths;
    float radius = 0;    // of the pen that follows the paths
    bool filled = false; // the paths are closed, and what they enclose belongs to the shape

    Shape Moved(float x, float y) const;
    // The corners of the box around the paths, without the pen's width.
    Vec3 Mins() const;
    Vec3 Maxs() const;
};

struct Edge {
    float distance = 0; // negative inside
    Vec3 outward;
};

Edge NearestEdge(const Shape& shape, Vec3 point);

// Paths written as digits: x then y of each point on a grid `scale` pixels wide, with a blank between paths.
// "000656" is a capital L.
Shape Strokes(std::string_view grid, float scale, float radius);

// The same with each path closed and filled.
Shape Solid(std::string_view grid, float scale);

Shape Box(float x, float y, float width, float height);
Shape Disc(float x, float y, float radius);
Shape Circle(float x, float y, float radius);

// `turn` is in whole turns; at 0 a point is at the top.
Shape Starburst(float x, float y, float outer, float inner, int points, float turn = 0);

// The shape's paths alone, drawn with a pen.
Shape Outline(Shape shape, float radius);

} // namespace sample
