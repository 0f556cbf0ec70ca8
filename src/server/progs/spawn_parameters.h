// What the game logic keeps of a player from one level to the next.
#pragma once

#include <array>

using SpawnParameters = std::array<float, 16>;
