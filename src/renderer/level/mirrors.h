// Mirrors. The real view is drawn into the near half of the depth range with the mirrors left open; each reflection is
// then drawn into the far half, where it shows only through those holes.
#pragma once

#include "renderer/camera.h"

#include <span>

struct Plane;
struct Surface;

constexpr DepthRange DEPTH_BEFORE_MIRRORS{0, 0.5};

// The view from behind the plane that, turned over, shows its reflection.
ViewDef R_ReflectedView(const ViewDef& view, const Plane& plane);

// Fills the holes, and draws each mirror's own texture over its reflection. The view is as it was afterwards.
void R_DrawMirrors(std::span<const Surface* const> surfaces);
