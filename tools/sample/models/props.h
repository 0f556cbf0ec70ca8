// The meshes of weapons, items and scenery. A `phase` runs from 0 to 1 through an animation.
#pragma once

#include "sample/models/mesh.h"

namespace sample {

// Guns point along x from a grip at the place's origin.
void AddScatterGun(Mesh& mesh, const Place& place);
void AddLauncher(Mesh& mesh, const Place& place);

// At rest at phase 0 and 1, and firing in between.
Mesh ScatterGunInView(float phase);
Mesh LauncherInView(float phase);

Mesh ScatterGun();
Mesh Launcher();
Mesh HealthFlask();
Mesh Breastplate();
Mesh ShellBox();
Mesh RocketRack();
Mesh Rocket();

// One 30-unit link of a beam.
Mesh Lightning(Material material, uint32_t seed);
Mesh Chain();
Mesh Star();

Mesh Torch(float phase);
Mesh Orrery(float phase);
Mesh GrassTuft(float phase);

} // namespace sample
