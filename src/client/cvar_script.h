// The commands that let scripts compute with cvars, and fire the level's triggers.
#pragma once

void Cvar_RegisterScriptCommands();
