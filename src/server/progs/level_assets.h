// What both the game logic and the map add to a loading level: precached names, and scenery that never changes.
#pragma once

#include <optional>
#include <string_view>

struct edict;

// The particle flame that stands in for a flame model, when particle fire is on and the level has it; else `name`.
std::string_view PR_SubstituteModel(std::string_view name);

// Each is a program error once the level runs, for a name that is no name, and when the list is full.
int PR_PrecacheModel(std::string_view name); // loads the model, and returns its index
void PR_PrecacheSound(std::string_view name);

// Adds a copy of the entity's look to what joining clients are sent. An alpha of 0 or 255 is opaque.
void PR_WriteStaticEntity(const edict& entity, int model_index, std::optional<int> alpha = std::nullopt);
