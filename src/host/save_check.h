// What a loaded game must be like before it may be played.
#pragma once

// Throws DamagedData when the level's globals or entities hold a value on which the server would give up.
void Host_CheckLoadedLevel();
