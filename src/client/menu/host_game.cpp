// The screen that sets a network game up and starts it.
#include "client/menu/drawing.h"
#include "client/menu/episodes.h"
#include "client/menu/screens.h"
#include "client/screen.h"
#include "core/args.h"
#include "core/command_buffer.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "server/server.h"

#include <algorithm>

namespace {

// Lets the player set up a network game and queues the commands that start it. Apart from the row
// that begins the game, the rows come from one table, whose entries know how to show their value
// and how to step it. Player count, episode and level are kept in one shared record until the game
// begins, while the other rows write straight to console variables. PrepareGame has to fill the
// episodes before anything is drawn or stepped, because the episode and level are indices into
// them.
constexpr int CURSOR_X = 144, VALUE_X = 160;
constexpr int MIN_PLAYERS = 2;
constexpr double NOTICE_SECONDS = 5;
constexpr MenuNotice PLAYER_LIMIT_NOTICE = {"  More than 4 players", " requires using command",
                                            "line parameters; please", "   see techinfo.txt."};

constexpr const char* TEAMPLAY_NAMES[] = {
    "Off", "No Friendly Fire", "Friendly Fire", "Tag", "Capture the Flag", "One Flag CTF", "Three Team CTF",
};
// Without the Tavel expansion only the first three names are offered, so a mode meant for both has
// to stand before Tag.
constexpr int STANDARD_TEAMPLAY_MODES = 3;
constexpr const char* SKILL_NAMES[] = {"Easy difficulty", "Normal difficulty", "Hard difficulty",
                                       "Nightmare difficulty"};
constexpr int HIGHEST_SKILL = std::size(SKILL_NAMES) - 1;

struct GameChoice {
    // 0 means that nothing has been chosen yet; PrepareGame then takes the server's current
    // number.
    int max_players = 0;
    double notice_until = 0; // real time
    std::vector<EpisodeRow> episodes;
    int episode = 0, level = 0;

    const std::vector<LevelRow>& Levels() const { return episodes[episode].levels; }
    // An episode without levels gives a row of empty texts, so the screen can still be drawn when
    // no extra maps were found.
    LevelRow Level() const { return Levels().empty() ? LevelRow{} : Levels()[level]; }
};
GameChoice game;
int menu_game_cursor = 0;

int HighestTeamplay() {
    // The highest index, not the count: 6 with the Tavel expansion and 2 without it.
    return (com_expansion_tavel ? std::ssize(TEAMPLAY_NAMES) : STANDARD_TEAMPLAY_MODES) - 1;
}

std::string ShowTeamplay() {
    const int mode = Com_TruncateToInt(teamplay.value);
    // A value outside the offered modes shows as Off instead of reading past the table.
    return TEAMPLAY_NAMES[mode >= 0 && mode <= HighestTeamplay() ? mode : 0];
}

std::string ShowSkill() {
    const int level = Com_TruncateToInt(skill.value);
    // Unlike teamplay, a value out of range shows as the last name, the hardest skill.
    return SKILL_NAMES[level >= 0 && level <= HIGHEST_SKILL ? level : HIGHEST_SKILL];
}

std::string ShowLimit(const char* cvar_name, const char* unit) {
    const float limit = Cvar_GetNumber(cvar_name);
    return limit == 0 ? "none" : Com_Format("%i %s", Com_TruncateToInt(limit), unit);
}

// Past either end of 0 to `top` lies the other end.
void CycleCvar(const char* name, int step, int top) {
    const float value = Cvar_GetNumber(name) + static_cast<float>(step), last = static_cast<float>(top);
    // The frag limit has a top of 100 and steps of 10: a step up from 100 gives 110 and wraps to
    // 0, and a step down from 0 gives -10 and wraps to 100.
    Cvar_SetNumber(name, value > last ? 0 : value < 0 ? last : value);
}

void StepPlayers(int direction) {
    // Compared before the clamp below, since the clamped number no longer tells that the player
    // asked for too many.
    if (game.max_players + direction > sv_persist.slot_limit)
        game.notice_until = host_real_seconds + NOTICE_SECONDS;
    game.max_players = std::max(std::min(game.max_players + direction, sv_persist.slot_limit), MIN_PLAYERS);
}

void StepSkill(int direction) {
    // Skill stops at either end, where the other rows with numbers to cycle wrap around.
    Cvar_SetNumber(skill.name, Com_Clamp<float>(skill.value + static_cast<float>(direction), 0, HIGHEST_SKILL));
}

void StepEpisode(int direction) {
    game.episode = Menu_Wrap(game.episode + direction, static_cast<int>(game.episodes.size()));
    // The old level index could lie past the end of the new episode's levels.
    game.level = 0;
}

void StepLevel(int direction) {
    game.level = Menu_Wrap(game.level + direction, static_cast<int>(game.Levels().size()));
}

// A row holds plain function pointers, so the lambdas in the table can't capture anything and
// reach their values through the globals.
struct GameRow {
    int y;
    const char* label;
    std::string (*show)();
    void (*step)(int direction);
};

// The row that begins the game comes before these.
constexpr int BEGIN_ROW = 0, BEGIN_Y = 40, MAP_NAME_Y = 128;
constexpr GameRow GAME_ROWS[] = {
    {56, "      Max players", [] { return std::to_string(game.max_players); }, StepPlayers},
    {64, "        Game Type", [] { return std::string(coop.IsOn() ? "Cooperative" : "Deathmatch"); },
     [](int) { Cvar_SetNumber(coop.name, !coop.IsOn()); }},
    {72, "        Teamplay", ShowTeamplay,
     [](int direction) { CycleCvar(teamplay.name, direction, HighestTeamplay()); }},
    {80, "            Skill", ShowSkill, StepSkill},
    {88, "       Frag Limit", [] { return ShowLimit("fraglimit", "frags"); },
     [](int direction) { CycleCvar("fraglimit", 10 * direction, 100); }},
    {96, "       Time Limit", [] { return ShowLimit("timelimit", "minutes"); },
     [](int direction) { CycleCvar("timelimit", 5 * direction, 60); }},
    {112, "         Episode", [] { return std::string(game.episodes[game.episode].description); }, StepEpisode},
    {120, "           Level", [] { return std::string(game.Level().description); }, StepLevel},
};

void PrepareGame() {
    game.episodes = Menu_Episodes();
    // Later visits keep the number chosen before. If the server's number is below two, as with 1
    // for a single player, the slot limit is taken instead.
    if (game.max_players == 0)
        game.max_players = sv_persist.max_clients;
    if (game.max_players < MIN_PLAYERS)
        game.max_players = sv_persist.slot_limit;
}

void DrawGame() {
    Menu_DrawPlaqueAndTitle(MULTIPLAYER_TITLE);
    Menu_DrawField(VALUE_X, BEGIN_Y, 10, "begin game");
    for (const GameRow& row : GAME_ROWS) {
        Menu_DrawAltText(0, row.y, row.label);
        Menu_DrawText(VALUE_X, row.y, row.show());
    }
    Menu_DrawText(VALUE_X, MAP_NAME_Y, game.Level().map_name);
    // The table has no entry for the row that begins the game, so cursor 1 stands for
    // GAME_ROWS[0].
    Menu_DrawRowCursor(CURSOR_X, menu_game_cursor == BEGIN_ROW ? BEGIN_Y : GAME_ROWS[menu_game_cursor - 1].y);
    if (host_real_seconds < game.notice_until)
        Menu_DrawNotice(138, PLAYER_LIMIT_NOTICE);
}

void BeginGame() {
    // There is no map to load, so nothing is queued and the screen stays open.
    if (game.Levels().empty())
        return;
    // Queued commands run in the order they were added: a running game ends first, then the player
    // limit is set, and the map loads last.
    if (sv_state.active)
        Cbuf_AddText("disconnect\n");
    Cbuf_AddText(Com_Format("listen 0\nmaxplayers %i\n", game.max_players));
    SCR_EnterLoadingScreen();
    Cbuf_AddText("map " + Com_AsOneWord(game.Level().map_name) + "\n");
}

void ChooseGameRow(int row) {
    Menu_Play(MenuSound::Choose);
    if (row == BEGIN_ROW)
        BeginGame();
    else
        GAME_ROWS[row - 1].step(1);
}

void Menu_AdjustGameOption(int row, int direction) {
    // This row has nothing to adjust, and row - 1 would index before the table.
    if (row == BEGIN_ROW)
        return;
    Menu_Play(MenuSound::Change);
    GAME_ROWS[row - 1].step(direction);
}

} // namespace

const MenuScreen HOST_GAME_SCREEN{
    .draw = DrawGame,
    .prepare = PrepareGame,
    .parent = MENU_NET,
    .cursor = &menu_game_cursor,
    .rows = 1 + std::size(GAME_ROWS),
    .choose = ChooseGameRow,
    .adjust = Menu_AdjustGameOption,
};
