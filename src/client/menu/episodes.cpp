// The episodes of each game, and the maps found beside them.
#include "client/menu/episodes.h"

#include "client/menu/menu.h"
#include "core/args.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"

namespace {

constexpr size_t MAX_EXTRA_MAPS = 127, MAX_EXTRA_MAP_NAME = 31;
constexpr std::string_view STANDARD_GAME = "vq1";

const EpisodeRow SAMPLE_LEVELS{"First Steps", {{"start", "The Observatory"}, {"arena", "The Summit"}}};

const std::vector<EpisodeRow> STANDARD_EPISODES = {
    SAMPLE_LEVELS,
    {"The Coast",
     {{"coast1", "Landing"},
      {"coast2", "Dunes"},
      {"coast3", "Boat Yard"},
      {"coast4", "Cliffs"},
      {"coast5", "Sea Wall"},
      {"coast6", "Lighthouse"}}},
    {"The Forest",
     {{"forest1", "Clearing"},
      {"forest2", "Sawmill"},
      {"forest3", "Ravine"},
      {"forest4", "Marsh"},
      {"forest5", "Lodge"},
      {"forest6", "Old Oak"}}},
    {"The Mines",
     {{"mine1", "Pit Head"},
      {"mine2", "Ore Carts"},
      {"mine3", "Pump Room"},
      {"mine4", "Smelter"},
      {"mine5", "Flooded Shaft"},
      {"mine6", "Deep Seam"}}},
    {"The City",
     {{"city1", "Toll Gate"},
      {"city2", "Market"},
      {"city3", "Canals"},
      {"city4", "Library"},
      {"city5", "Rooftops"},
      {"city6", "Town Hall"}}},
    {"The Mountains",
     {{"peak1", "Foothills"},
      {"peak2", "Rope Bridge"},
      {"peak3", "Glacier"},
      {"peak4", "Hut"},
      {"peak5", "Ridge"},
      {"peak6", "Cairn"}}},
    {"Contests",
     {{"contest1", "Courtyard"},
      {"contest2", "Warehouse"},
      {"contest3", "Quarry"},
      {"contest4", "Two Towers"},
      {"contest5", "Crossroads"},
      {"contest6", "Amphitheatre"}}},
};

const std::vector<EpisodeRow> TAVEL_EPISODES = {
    SAMPLE_LEVELS,
    {"The Desert",
     {{"desert1", "Oasis"},
      {"desert2", "Caravan"},
      {"desert3", "Salt Flats"},
      {"desert4", "Dry River"},
      {"desert5", "Buried Town"}}},
    {"The Islands",
     {{"island1", "Lagoon"},
      {"island2", "Reef"},
      {"island3", "Wreck"},
      {"island4", "Plantation"},
      {"island5", "Crater"}}},
    {"Team Games",
     {{"team1", "Two Forts"},
      {"team2", "Three Forts"},
      {"team3", "The Ford"},
      {"team4", "The Dam"},
      {"team5", "The Pass"}}},
};

const std::vector<EpisodeRow> CINDRATH_EPISODES = {
    SAMPLE_LEVELS,
    {"The Railway", {{"rail1", "Platform"}, {"rail2", "Sidings"}, {"rail3", "Viaduct"}, {"rail4", "Terminus"}}},
    {"The Factory", {{"works1", "Loading Bay"}, {"works2", "Assembly"}, {"works3", "Boiler House"}}},
    {"The Garden", {{"garden1", "Orchard"}, {"garden2", "Hedges"}, {"garden3", "Greenhouse"}}},
    {"The Station", {{"orbit1", "Airlock"}, {"orbit2", "Ring"}, {"orbit3", "Reactor"}}},
    {"Contests", {{"duel1", "Cellar"}, {"duel2", "Cloister"}, {"duel3", "Belfry"}}},
};

void ScanGame(std::string_view game) {
    const std::string directory = Sys_MatchCase(com_base_directory, std::string(game) + "/maps");
    for (const std::string& file : COM_ListFiles(directory, ".bsp"))
        if (extra_map_names.size() < MAX_EXTRA_MAPS)
            extra_map_names.emplace_back(COM_CutExtension(file).substr(0, MAX_EXTRA_MAP_NAME));
}

} // namespace

std::vector<EpisodeRow> Menu_Episodes() {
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
    if (!com_game_switch.empty() && !com_game_switch.starts_with(STANDARD_GAME))
        ScanGame(com_game_switch);
}
