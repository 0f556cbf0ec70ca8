// Spawning the entities of a map.
#pragma once

#include <string_view>

// The first entity of the text is the world. Text that is not well formed is fatal.
void ED_LoadFromFile(std::string_view text);
