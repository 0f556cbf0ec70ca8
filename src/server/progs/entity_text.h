// Entities and globals as text: on the console, and as the brace blocks of maps and save games.
#pragma once

#include "server/progs/edict.h"

#include <string>

// Printing is safe whatever the fields hold.
void ED_PrintEntity(const edict& entity);
void ED_PrintEntityNumber(int number);

// The commands edicts, edict and edictcount.
void ED_PrintAllCommand();
void ED_PrintOneCommand();
void ED_CountCommand();

struct EntityCounts {
    int in_use = 0, with_model = 0, solid = 0, stepping = 0;
};
EntityCounts ED_CountEntities();

// Each gives one brace block. No value can break it: a quotation mark is saved as an apostrophe.
std::string ED_SaveEdict(const edict& entity);
std::string ED_SaveGlobals();

// Each takes the rest of a block, whose opening brace has been read, off the front of `text`. A block that is not well
// formed throws DamagedData with the whole message; a value that names nothing in the program is a Host_Error.
void ED_ParseGlobals(std::string_view& text);
void ED_ParseEdict(std::string_view& text, edict& entity); // an empty block marks the entity free
