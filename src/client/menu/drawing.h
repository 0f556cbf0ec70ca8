// Drawing in the menus' coordinates: a column of MENU_WIDTH pixels in the middle of the screen.
#pragma once

#include "renderer/flat/font.h"

#include <array>
#include <string>

constexpr int MENU_WIDTH = 320;
constexpr int MENU_LIST_TOP = 32;
constexpr int MENU_LIST_LEFT = 72; // of the rows that are pictures

void Menu_DrawGlyph(int x, int y, int character, Color color = {});
void Menu_DrawText(int x, int y, std::string_view text);
void Menu_DrawAltText(int x, int y, std::string_view text, Color color = {});
// Alternate text that ends at `right`.
void Menu_DrawLabel(int right, int y, std::string_view text);

// A picture that is missing is fatal. Centring returns the picture's x.
void Menu_DrawPicture(int x, int y, std::string_view path);
int Menu_DrawCentered(int y, std::string_view path);
int Menu_DrawTitle(std::string_view path);
void Menu_DrawPlaqueAndTitle(std::string_view path);
// A screen whose rows are one picture, with the large cursor beside them.
void Menu_DrawPictureList(std::string_view title_path, std::string_view list_path, int row);

// In a player's two colours, each 0 to 15.
void Menu_DrawRecoloredPicture(int x, int y, std::string_view path, int top, int bottom);

void Menu_DrawLargeCursor(int row);
void Menu_DrawRowCursor(int x, int y);

// `width` and `lines` count characters; the text inside starts one glyph further right and down.
void Menu_DrawTextBox(int x, int y, int width, int lines);
// One line of text at (x, y) with a box around it, and the text cursor after it while it is being edited.
void Menu_DrawField(int x, int y, int width, std::string_view text, bool editing = false);
// Four lines of 24 characters in a box whose top is at y.
using MenuNotice = std::array<const char*, 4>;
void Menu_DrawNotice(int y, const MenuNotice& lines);

// `position` runs from 0 to 1.
void Menu_DrawSlider(int x, int y, float position, Color color = {});
void Menu_DrawOnOff(int x, int y, bool on);
// A slider of ten characters, for a text.
std::string Menu_BuildSliderString(float max, float value);
