// Model scripts: the effects that "scripts/models.txt" attaches to MDL models by name.
#pragma once

#include <string_view>

struct Model;

constexpr int MAX_MSCRIPTS = 512;

void MScript_LoadFile();

// Applies the first script of that name, in any case, to the model, if there is one.
void MScript_FindByName(std::string_view name, Model& model);
