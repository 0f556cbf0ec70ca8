// What the surfaces in view spawn from their vertices, frame by frame.
#pragma once

struct Model;
struct Surface;

// Loads "textures/grass.mdl", which R_SpawnAutoGrass plants.
void R_LoadAutoGrass();

// Tufts that last for one frame, on the same vertices every frame. The higher the density value, the fewer.
void R_SpawnAutoGrass(const Surface& surface);
void R_SpawnScriptGrass(const Surface& surface, Model* model, float density);

// Flames and haze up to `height` above the vertices. The higher the rate value, the fewer.
void R_SpawnSmokeFire(const Surface& surface, int height, float rate);
