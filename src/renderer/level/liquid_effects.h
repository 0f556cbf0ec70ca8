// What liquid surfaces give off: flames and haze, sparks, fog, bubbles and weather.
#pragma once

struct BrushTexture;
struct Surface;

// An unseen liquid that only makes weather.
bool R_IsWeatherLiquid(const BrushTexture& texture);

// Gives each vertex of the surface its chance for this frame.
void R_SpawnLiquidEffects(const Surface& surface);

// For a new level, in which r_autohell allows its lava emitters anew.
void R_ResetLiquidEffects();
