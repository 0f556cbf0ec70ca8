// The screens that end a level. They need Sbar_LoadPics.
#pragma once

// The time, secrets and kills; in deathmatch the ranking.
void Sbar_IntermissionScreen();
// The banner above a finale's text.
void Sbar_FinaleScreen();
