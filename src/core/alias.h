// Aliases: names that stand for console text.
#pragma once

#include <string_view>
#include <vector>

// The text of the newest alias of that name in any case, ending in a newline; null when there is none.
const char* Cmd_FindAlias(std::string_view name);

// The names that begin with a prefix, newest first; case matters. An empty prefix matches none.
std::vector<std::string_view> Cmd_AliasMatches(std::string_view prefix);

void Cmd_AliasCommand();
void Cmd_UnaliasCommand();
void Cmd_UnaliasAllCommand();
