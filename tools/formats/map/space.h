// Space as a sequence of solids that replace each other, and the surfaces that are left between them.
#pragma once

#include "formats/map/geometry.h"

namespace formats::bsp {

// The brush's sides keep pointing at its materials. Throws when it encloses nothing or is not closed.
Solid SolidOf(const Brush& brush);

// Each solid replaces what the background and the solids before it put in its place.
struct Space {
    Fill background = Fill::Air;
    std::vector<Solid> solids;

    Fill FillAt(const Point& point) const;

    // The facet in pieces, each knowing the fill just in front of it.
    std::vector<Facet> SortByFront(const Facet& facet) const;

    // Every surface between two fills, once. Where one of them is air the facet faces it, in the material of the last
    // solid that has a side there.
    std::vector<Facet> Surface() const;

    // Only air and solid: the solid, which includes sky, as convex pieces within `bounds`.
    std::vector<Solid> Obstacles(const Bounds& bounds) const;
};

// All the places where the origin of the box cannot be without the box cutting into the solid.
Solid Widened(const Solid& solid, const Bounds& box);

} // namespace formats::bsp
