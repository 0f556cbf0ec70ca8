// The scoreboards.
#include "client/hud/scoreboard.h"

#include "client/hud/bar_drawing.h"
#include "client/menu/drawing.h"
#include "client/screen.h"
#include "core/numbers.h"
#include "renderer/flat/draw.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Draws players' frags and the level's summary in four layouts: slots above the bar, a full
// ranking, a solo summary and a list beside the bar. The rankings take their order from
// Sbar_SortPlayers at each call and mark the viewer by comparing entry addresses. Two coordinate
// systems meet here: the Sbar_Put functions take positions on the bar, while Sbar_FillColors,
// DrawFrags and the Draw functions take screen positions.
enum Glyph { VIEWER_MARK = 12, LEFT_BRACKET = 16, RIGHT_BRACKET = 17 };

constexpr int RANKING_BOX_WIDTH = 40;

void DrawFrags(int x, int y, const ScoreboardEntry& player) {
    for (const char digit : Sbar_CountText(player.frags)) {
        Draw_Glyph(x, y, digit);
        x += GLYPH_SIZE;
    }
}

void Sbar_SoloSummary() {
    const auto& stats = cl.stats;
    Sbar_PutText(8, 4, Com_Format("Monsters:%3i /%3i", stats[STAT_MONSTERS], stats[STAT_TOTAL_MONSTERS]));
    Sbar_PutText(8, 12, Com_Format("Secrets :%3i /%3i", stats[STAT_SECRETS], stats[STAT_TOTAL_SECRETS]));
    const int seconds = Com_TruncateToInt(cl.time);
    Sbar_PutText(184, 4, Com_Format("Time :%3i:%02i", seconds / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE));
    // Centres the name on x = 232: with 8-pixel glyphs, ten letters start at 192. The cast keeps
    // the sum signed, so a very long name gives a negative x and does not wrap round.
    Sbar_PutText(232 - static_cast<int>(cl.level_name.size()) * GLYPH_SIZE / 2, 12, cl.level_name);
}

} // namespace

void Sbar_FragsBar() {
    constexpr int FIRST_X = 184, SLOT_WIDTH = 32, SLOTS = 4, Y = -BAR_HEIGHT;
    const std::vector<const ScoreboardEntry*> players = Sbar_SortPlayers();
    for (int place = 0; place < SLOTS && place < std::ssize(players); place++) {
        const int x = FIRST_X + place * SLOT_WIDTH;
        // Bar positions must go through Sbar_ScreenX and Sbar_ScreenY here, but not for the
        // brackets below, which Sbar_PutGlyph places on the bar itself.
        Sbar_FillColors(Sbar_ScreenX(x + 10), Sbar_ScreenY(Y + 1), 28, 4, 3, *players[place]);
        DrawFrags(Sbar_ScreenX(x + 12), Sbar_ScreenY(Y), *players[place]);
        if (players[place] == Sbar_Viewer()) {
            Sbar_PutGlyph(x + 2, Y, LEFT_BRACKET);
            Sbar_PutGlyph(x + 28, Y, RIGHT_BRACKET);
        }
    }
}

void Sbar_RankingOverlay() {
    constexpr int ROW_HEIGHT = 10;
    Menu_DrawCentered(8, "gfx/ranking.lmp");
    // The left edge of the centred menu area plus 80, so the rows keep their place under the
    // heading at any screen width.
    const int x = (video_info.width - MENU_WIDTH) / 2 + 80;
    int y = 40;
    for (const ScoreboardEntry* player : Sbar_SortPlayers()) {
        Sbar_FillColors(x, y, RANKING_BOX_WIDTH, 4, 4, *player);
        DrawFrags(x + GLYPH_SIZE, y, *player);
        if (player == Sbar_Viewer())
            Draw_Glyph(x - GLYPH_SIZE, y, VIEWER_MARK);
        Draw_Text(x + 64, y, player->name);
        y += ROW_HEIGHT;
    }
}

void Sbar_ScoreOverlay() {
    Sbar_SoloSummary();
    if (cl.game_type == GAME_DEATHMATCH)
        Sbar_RankingOverlay();
}

void Sbar_SideRanking() {
    constexpr int MIN_SCREEN_WIDTH = 512, MIN_LINES = 3, X = BAR_WIDTH + 4;
    const int lines = scr_status_lines / GLYPH_SIZE;
    if (video_info.width < MIN_SCREEN_WIDTH || lines < MIN_LINES)
        return;
    const std::vector<const ScoreboardEntry*> players = Sbar_SortPlayers();
    const auto viewer = std::find(players.begin(), players.end(), Sbar_Viewer());
    // Puts half the lines above the viewer: with 6 lines, a viewer at index 8 gives a start of 5.
    // Without a viewer in the list it starts at the top.
    const ptrdiff_t centered = viewer == players.end() ? 0 : viewer - players.begin() - lines / 2;
    // The outer max is needed near the top and for short lists: index 1 with 6 lines gives -2, and
    // four players give 4 - 6 = -2, both raised to 0.
    ptrdiff_t place = std::max<ptrdiff_t>(std::min(centered, std::ssize(players) - lines), 0);
    for (int y = video_info.height - scr_status_lines;
         place < std::ssize(players) && y < video_info.height - GLYPH_SIZE; y += GLYPH_SIZE) {
        const ScoreboardEntry& player = *players[place++];
        Sbar_FillColors(X, y + 1, RANKING_BOX_WIDTH, 3, 4, player);
        DrawFrags(X + GLYPH_SIZE, y, player);
        // The address can be compared because player is a reference to the entry itself; a copy
        // would never match.
        if (&player == Sbar_Viewer()) {
            Draw_Glyph(X, y, LEFT_BRACKET);
            Draw_Glyph(X + RANKING_BOX_WIDTH - GLYPH_SIZE, y, RIGHT_BRACKET);
        }
        Draw_Text(X + RANKING_BOX_WIDTH + GLYPH_SIZE, y, player.name);
    }
}
