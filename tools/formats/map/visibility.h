// Which parts of a map can see which: lines of sight followed through the openings between its clusters.
#pragma once

#include "formats/map/tree.h"

#include <map>
#include <set>

namespace formats::bsp {

// For each cluster that is not inside the structure, the clusters that can be seen from some point in it, itself
// among them. It may name a few too many, never too few.
using Visibility = std::map<int, std::set<int>>;

Visibility ComputeVisibility(const Tree& tree, const Space& structure);

} // namespace formats::bsp
