// String values for texts that the engine makes. They last until the level ends.
#pragma once

#include "server/progs/values.h"

// A copy on the hunk.
StringRef PR_CopyString(std::string_view text);

// A string value that reads whatever `text` holds at the time, so the storage must outlive the level. The same storage
// always gives the same value: this is the way for a text that changes often, such as a player's name.
StringRef PR_LendString(const char* text);

// A copy in the zone, which the game logic may give back.
StringRef PR_KeepString(std::string_view text);

// Does nothing, and says so, unless the value came from PR_KeepString.
void PR_ReleaseString(StringRef value);

// Null for a value that names no text.
const char* PR_FindString(StringRef value);

// Ends the life of every value made here.
void PR_ForgetStrings();
