// Player skins in the players' own colours.
#pragma once

#include <array>
#include <cstdint>

// The palette index that stands in for each index, for colours of top × 16 + bottom.
using ColorTranslation = std::array<uint8_t, 256>;
ColorTranslation R_PlayerTranslation(int colors);

// Recolours the skin of a player, 0 to MAX_CLIENTS - 1, after a change of colours, skin or model.
void R_TranslateSkin(int player);

// The texture that R_TranslateSkin last made for a player; 0 when there is none.
int R_PlayerSkinTexture(int player);
