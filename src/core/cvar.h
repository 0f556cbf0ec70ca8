// Console variables: named settings with a text and its numeric reading.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

enum CvarFlag : unsigned {
    CVAR_ARCHIVE = 0x1, // written to config.cfg
    CVAR_SERVER = 0x4,  // a change is announced to the clients
    CVAR_USER = 0x10,   // made by `set`, and written to config.cfg as a `set` line
    CVAR_SCRIPT = 0x20, // made by a script, so written to config.cfg as `set NAME "TEXT" a` when archived
};

// A module defines its records as `cvar name{"name", "default", flags}`, registers them at start-up, and reads
// `value` and `text` directly. Until it is registered a record reads as its default text and the value 0.
struct cvar {
    const char* name;
    const char* text; // lasts until the next change
    unsigned flags = 0;
    float value = 0;

    bool IsOn() const { return value != 0; }
};

void Cvar_RegisterVariable(cvar& record);
void Cvar_RegisterVariables(std::initializer_list<cvar*> records);

// Names must match exactly.
cvar* Cvar_Lookup(std::string_view name);
float Cvar_GetNumber(std::string_view name);     // 0 when absent
const char* Cvar_GetText(std::string_view name); // "" when absent

// The way to change a cvar: reads the number with Com_ParseFloat, announces a server cvar, and keeps deathmatch and
// coop from both being on. A text that the zone can't hold leaves the cvar as it was, with a console line that names
// it; so do all the ways below.
void Cvar_Set(std::string_view name, std::string_view text);
void Cvar_SetNumber(std::string_view name, float number); // with six decimals

// For scripts. These create a missing cvar, read the number with Com_DecimalReal and announce nothing. Their texts
// come from outside, and never take the room that the zone keeps for the engine.
void Cvar_Assign(std::string_view name, std::string_view text, unsigned flags = 0);
void Cvar_SetOrCreate(std::string_view name, std::string_view text); // a new cvar is a user cvar

// Shows or sets the cvar that the current command line names, with a text from outside. False when it names none.
bool Cvar_HandleCommand();

// Every cvar, oldest first. Listings show the newest first.
const std::vector<cvar*>& Cvar_List();

// The names that begin with a prefix, newest first. An empty prefix matches none.
std::vector<std::string_view> Cvar_Matches(std::string_view prefix);

// The cvar lines of config.cfg.
std::string Cvar_SaveArchived();

// The `cvarlist` command.
void Cvar_ListCommand();
