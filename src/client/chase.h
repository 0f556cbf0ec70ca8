// The chase camera, and the command that cycles through the view modes.
#pragma once

// Registers its cvars and `toggleviewmode`.
void Chase_Setup();

// Moves view_def from the eye to behind the player, looking at what the player aims at.
void Chase_PlaceCamera();
