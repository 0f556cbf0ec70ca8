// The game's 256 colours. On a dedicated server the tables stay zero.
#pragma once

#include "resources/pixels.h"

#include <array>

constexpr int PALETTE_COLORS = 256;
constexpr uint8_t FIRST_FULLBRIGHT_INDEX = 224; // colours from here on ignore light
constexpr uint8_t TRANSPARENT_PALETTE_INDEX = 255;

using PaletteBytes = std::array<uint8_t, PALETTE_COLORS * 3>;

inline PaletteBytes host_palette_data{};

// Opaque, except that the transparent index is all zero.
inline std::array<Texel, PALETTE_COLORS> vid_palette_rgba{};

// Reads "gfx/palette.lmp" into host_palette_data; without it the program ends.
void Host_LoadPaletteFile();

// The exponent is the number after -gamma, or 1.
void VID_ApplyGammaToPalette(PaletteBytes& palette);

// Builds vid_palette_rgba.
void VID_LoadPalette(const PaletteBytes& palette);
