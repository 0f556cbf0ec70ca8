// Flat pictures of meshes, for icons and menus.
#pragma once

#include "sample/models/mesh.h"

namespace sample {

// The mesh turned by `yaw` and tipped toward the viewer by `tilt`, as large as fits. At 0, 0 it faces the viewer.
// Every texel is exactly a colour of its material's ramp, or transparent.
Canvas Portrait(const Mesh& mesh, float yaw, float tilt, int width, int height);

} // namespace sample
