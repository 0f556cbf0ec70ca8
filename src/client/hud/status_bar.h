// The status bar.
#pragma once

// Loads the pictures, and registers +showscores and -showscores. Only the first call does anything.
void Sbar_LoadPics();

// The bar with the scores that belong on and around it. Needs Sbar_LoadPics.
void Sbar_Render();
