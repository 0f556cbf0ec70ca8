// The episodes of each game, and the maps found beside them.
#include "client/menu/episodes.h"

#include "client/menu/menu.h"
#include "core/args.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"

namespace {

// Builds the list of episodes that a network game can start on, and collects the map files that
// fill the standard game's last episode. Menu_ScanExtraMaps has to run before Menu_Episodes for
// those maps to appear. The level rows only view the strings in extra_map_names, so changing that
// vector can leave an earlier list pointing at freed text.
constexpr size_t MAX_EXTRA_MAPS = 127, MAX_EXTRA_MAP_NAME = 31;
constexpr std::string_view STANDARD_GAME = "vq1";

// The sample game's levels. The expansions have none of their own, so each game offers these.
const EpisodeRow SAMPLE_LEVELS{"First Steps", {{"start", "The Observatory"}, {"arena", "The Summit"}}};

const std::vector<EpisodeRow> STANDARD_EPISODES = {SAMPLE_LEVELS};
const std::vector<EpisodeRow> TAVEL_EPISODES = {SAMPLE_LEVELS};
const std::vector<EpisodeRow> CINDRATH_EPISODES = {SAMPLE_LEVELS};

void ScanGame(std::string_view game) {
    const std::string directory = Sys_MatchCase(com_base_directory, std::string(game) + "/maps");
    // The limit counts the maps of both scans together; files beyond it are passed over.
    for (const std::string& file : COM_ListFiles(directory, ".bsp"))
        if (extra_map_names.size() < MAX_EXTRA_MAPS)
            extra_map_names.emplace_back(COM_CutExtension(file).substr(0, MAX_EXTRA_MAP_NAME));
}

} // namespace

std::vector<EpisodeRow> Menu_Episodes() {
    // An expansion's list comes without the extra maps, and Cindrath wins if both switches are
    // set.
    if (com_expansion_cindrath)
        return CINDRATH_EPISODES;
    if (com_expansion_tavel)
        return TAVEL_EPISODES;
    std::vector<EpisodeRow> episodes = STANDARD_EPISODES;
    episodes.push_back({"Extra Maps", {}});
    for (const std::string& name : extra_map_names)
        episodes.back().levels.push_back({name, "Extra Map"});
    return episodes;
}

void Menu_ScanExtraMaps() {
    ScanGame(STANDARD_GAME);
    // The standard game has just been scanned, and a second scan would list its maps twice.
    if (!com_game_switch.empty() && !com_game_switch.starts_with(STANDARD_GAME))
        ScanGame(com_game_switch);
}
