// One value of the game logic as text, and back. A vector is the word given and the two after it.
#pragma once

#include "server/progs/program.h"

// For the console. Never fails, whatever the words hold.
std::string PR_DisplayValue(ProgsType type, const ProgsWord& value);

// For a save game, as ED_ParseValue reads it. An entity, field or function value that names nothing is a program error.
std::string PR_FileValue(ProgsType type, const ProgsWord& value);

// Stores into the words that `def` names in `block`. False, with a console line, for a field or a function that the
// program lacks.
bool ED_ParseValue(ProgsWord* block, const ProgsDef& def, std::string_view text);
