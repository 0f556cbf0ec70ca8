// The status bar, the scoreboards, and the screens that end a level.
#pragma once

// Loads the pictures, and registers +showscores and -showscores. Only the first call does anything.
void Sbar_LoadPics();

// These need Sbar_LoadPics.
void Sbar_Render();
void Sbar_IntermissionScreen();
void Sbar_FinaleScreen();
