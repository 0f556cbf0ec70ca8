// The sky: two scrolling layers cut from the map's sky texture, or a box of six pictures; and the weather it brings.
#pragma once

#include "resources/pixels.h"

#include <string>

struct Surface;

// Takes the layers from a picture of 256 by 128 texels: the front one is its left half.
void R_UploadSkyLayers(const PixelView& picture);

// Loads "gfx/env/<name>rt" and the five other faces. An empty name goes back to the layers.
void R_SelectSkyBox(std::string_view name);
const std::string& R_SkyBoxName();

// The `loadsky` command.
void R_LoadSkyCommand();

// Draws the sky behind the sky surfaces that the view sees, and spawns their weather.
void R_DrawSky(std::span<const Surface* const> surfaces);
