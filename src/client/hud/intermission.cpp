// The intermission and the finale.
#include "client/hud/intermission.h"

#include "client/hud/bar_drawing.h"
#include "client/hud/scoreboard.h"
#include "renderer/flat/draw.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Draws the figures shown when a level ends, and the banner of the finale. The intermission lays
// everything out from the middle of the screen, with the time, secrets and monsters in rows 40
// pixels apart, all read from cl at each call. A time of 125 seconds appears as 2, a colon, then 0
// and 5 as separate pictures.
void DrawCompletionTime(int x, int y) {
    const int total = std::max(cl.level_completed_time, 0), seconds = total % SECONDS_PER_MINUTE;
    Sbar_IntermissionDigits(x, y, total / SECONDS_PER_MINUTE);
    Draw_Image(x + 74, y, Sbar_Picture("num_colon"));
    Draw_Image(x + 86, y, Sbar_Picture(Com_Format("num_%i", seconds / 10)));
    Draw_Image(x + 106, y, Sbar_Picture(Com_Format("num_%i", seconds % 10)));
}

// The total is drawn at a fixed offset, so the slash stays in place however many digits the found
// count has.
void DrawTally(int x, int y, Stat found, Stat total) {
    Sbar_IntermissionDigits(x, y, cl.stats[found]);
    Draw_Image(x + 72, y, Sbar_Picture("num_slash"));
    Sbar_IntermissionDigits(x + 80, y, cl.stats[total]);
}

} // namespace

void Sbar_IntermissionScreen() {
    // In deathmatch the ranking replaces the whole screen, so none of the pictures below are
    // drawn.
    if (cl.game_type == GAME_DEATHMATCH)
        return Sbar_RankingOverlay();
    const int x = video_info.width / 2, y = video_info.height / 2;
    Draw_Image(x - 94, y - 96, Draw_CachePic("gfx/complete.lmp"));
    Draw_Image(x - 160, y - 64, Draw_CachePic("gfx/inter.lmp"));
    DrawCompletionTime(x, y - 56);
    DrawTally(x, y - 16, STAT_SECRETS, STAT_TOTAL_SECRETS);
    DrawTally(x, y + 24, STAT_MONSTERS, STAT_TOTAL_MONSTERS);
}

void Sbar_FinaleScreen() {
    const Picture& picture = Draw_CachePic("gfx/finale.lmp");
    Draw_Image((video_info.width - picture.width) / 2, 16, picture);
}
