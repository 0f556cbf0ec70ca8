// The levels that a network game can start on.
#pragma once

#include <string_view>
#include <vector>

struct LevelRow {
    std::string_view map_name;
    std::string_view description;
};

struct EpisodeRow {
    std::string_view description;
    std::vector<LevelRow> levels;
};

// Those of the game being played. The standard game's last holds extra_map_names, and may have no levels.
std::vector<EpisodeRow> Menu_Episodes();
