// Everything flat in the sample game.
#pragma once

#include "sample/game.h"

namespace sample {

// "gfx.wad": the font, the status bar and the screen's small icons.
void AddGraphicsWad(Game& game);

// The menus, help pages, intermission headings and crosshairs.
void AddMenus(Game& game);

// The sky box, the console's backdrop, the loading screen and the layers that the renderer lays over surfaces.
void AddScenery(Game& game);

} // namespace sample
