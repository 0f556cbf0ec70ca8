// The scores that are drawn on and around the status bar.
#pragma once

// The best four players, on the inventory line.
void Sbar_FragsBar();
// Every player, below a heading.
void Sbar_RankingOverlay();
// The level's summary on the main bar, and in deathmatch the whole ranking above it.
void Sbar_ScoreOverlay();
// The players nearest to the viewer in rank, right of the bar, if there is room.
void Sbar_SideRanking();
