// The models and sounds that the game logic and the map name while a level loads.
#pragma once

#include <string_view>

// The particle flame that stands in for a flame model, when particle fire is on and the level has it; else `name`.
std::string_view PR_SubstituteModel(std::string_view name);

// Each is a program error once the level runs, for a name that is no name, and when the list is full.
int PR_PrecacheModel(std::string_view name); // loads the model, and returns its index
void PR_PrecacheSound(std::string_view name);
