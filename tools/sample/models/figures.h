// The two walking figures, posed for each frame that the catalogue lists.
#pragma once

#include "sample/models/mesh.h"

namespace sample {

Mesh Player(int frame);
Mesh Sentinel(int frame);

} // namespace sample
