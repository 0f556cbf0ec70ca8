// Flares, which are coronas added over the scene, and the halos of glowing models.
#pragma once

#include "effects/rgb.h"

#include <span>

struct ClientEntity;

// A flare shows while the view can see its origin, and lasts for one Flare_DrawAll, unless its type says otherwise.
enum class FlareType { Plain, Persistent, ThroughWalls, DepthTested };

struct Flare {
    bool active = false;
    Vec3 origin;
    int size = 0;
    FlareType type = FlareType::Plain;
    uint8_t alpha = 0;
    Rgb color;
    int texture = 0;
};

constexpr int MAX_FLARES = 127;

// The whole table, free records included.
std::span<const Flare> Flare_Table();

void Flare_ClearAll();

// Only the low byte of `alpha` counts. A full table drops the flare.
void Flare_AddTextured(Vec3 origin, int size, FlareType type, int alpha, Rgb color, int texture);
void Flare_AddColored(Vec3 origin, int size, FlareType type, int alpha, Rgb color);
void Flare_AddWhite(Vec3 origin, int size, FlareType type, int alpha);

void Flare_DrawAll();

// The halo of an entity whose model has a glow radius.
void R_DrawModelGlow(const ClientEntity& entity);
