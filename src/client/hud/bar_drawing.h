// What the status bar and the scoreboards share: their pictures, the bar's coordinates, and the players' ranking.
#pragma once

#include "resources/picture.h"
#include "world/client_state.h"

#include <span>
#include <vector>

constexpr int BAR_WIDTH = 320, BAR_HEIGHT = 24;
constexpr int SECONDS_PER_MINUTE = 60;

// The rows of a weapon's picture: owned, in hand, and the frames of the flash after it is picked up.
constexpr int WEAPON_OWNED = 0, WEAPON_ACTIVE = 1, WEAPON_FIRST_FLASH = 2, WEAPON_FLASH_FRAMES = 5;

// Loads every picture of the game being played; a missing one is fatal.
void Sbar_LoadPictureSet();
// One of those pictures, by the name of its lump.
const Picture& Sbar_Picture(std::string_view name);
const Picture& Sbar_WeaponPicture(std::string_view weapon, int row);

// (0, 0) is the top left of the main bar, and the inventory line lies above it.
int Sbar_ScreenX(int x);
int Sbar_ScreenY(int y);
void Sbar_PutPicture(int x, int y, const Picture& picture);
void Sbar_PutPicture(int x, int y, std::string_view name);
void Sbar_PutPictureAlpha(int x, int y, const Picture& picture, float alpha);
void Sbar_PutGlyph(int x, int y, int character);
void Sbar_PutText(int x, int y, std::string_view text);

// Three large digits, aligned to the right; a longer number loses its first ones. The second is opaque, and in the
// screen's coordinates.
void Sbar_PutNumber(int x, int y, int value, bool red);
void Sbar_IntermissionDigits(int x, int y, int value);

// A count as three characters, with blanks in front.
std::string Sbar_CountText(int count);
// The player's two colours, one above the other, in the screen's coordinates.
void Sbar_FillColors(int x, int y, int width, int top_height, int bottom_height, const ScoreboardEntry& player);

// The players that have a name, most frags first.
std::vector<const ScoreboardEntry*> Sbar_SortPlayers();
// Null when the view is not a player's.
const ScoreboardEntry* Sbar_Viewer();
