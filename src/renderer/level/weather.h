// The weather that falls from the sky's surfaces: rain, lightning, snow and shafts of light.
#pragma once

struct Surface;

// Gives each vertex of the surface its chance for this frame.
void R_SpawnSkyWeather(const Surface& surface);
