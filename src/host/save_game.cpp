// Save games: a text file of header lines, then one brace block for the globals and one for each entity.
#include "host/commands.h"

#include "client/client.h"
#include "client/screen.h"
#include "core/byte_reader.h"
#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/host_state.h"
#include "core/tokenizer.h"
#include "host/save_check.h"
#include "server/collision.h"
#include "server/level.h"
#include "server/progs/entity_text.h"
#include "server/progs/progs.h"
#include "server/server.h"

namespace {

// Writes the running level out as text, and builds a level again from such text. Saving lists
// header values from the server, then the globals and the edicts in number order. Loading takes
// the same lines off the front of a shrinking view, spawns the named level afresh and overwrites
// its globals and entities with the blocks, so SaveText must agree line for line with LoadGame and
// TakeHeader. Damage is reported by exceptions, which end in Host_LoadCommand.
constexpr int SAVE_VERSION = 5;
constexpr size_t TITLE_LENGTH = 39, TITLE_KILLS_COLUMN = 22;
constexpr const char* NORMAL_LIGHT_PATTERN = "m";
// Added before truncation, so that a skill stored a little too low still lands on its whole
// number: 1.95 becomes 2.05 and then 2.
constexpr float SKILL_ROUNDING = 0.1f;
constexpr const char* CANNOT_OPEN = "ERROR: couldn't open.\n";

struct SaveHeader {
    SpawnParameters spawn_parameters{};
    int skill = 0;
    std::string level_name;
    double time = 0;
    std::array<std::string, MAX_LIGHTSTYLES> light_styles;
};

// Pads or cuts the name to 39 characters and lays the kill count over it from column 22. With
// numbers of up to three digits the count is 13 characters long and covers columns 22 to 34.
// Longer numbers can make the replacement run past the end, which the second resize cuts off
// again.
std::string BuildTitle(std::string_view level_name, int killed, int monsters) {
    std::string title(level_name);
    title.resize(TITLE_LENGTH, ' ');
    const std::string kills = Com_Format("kills:%3i/%3i", killed, monsters);
    title.replace(TITLE_KILLS_COLUMN, kills.size(), kills).resize(TITLE_LENGTH);
    // A line break in a level name would split the title in two, while TakeHeader skips exactly
    // one line for it. The character is taken as unsigned so that codes above 127 do not count as
    // negative and get replaced.
    std::replace_if(
        title.begin(), title.end(), [](unsigned char c) { return c <= ' '; }, '_');
    return title;
}

// What the player is shown; a dedicated server has only its own records to go by.
std::string Host_BuildSaveTitle() {
    if (!sys_dedicated_mode)
        return BuildTitle(cl.level_name, cl.stats[STAT_MONSTERS], cl.stats[STAT_TOTAL_MONSTERS]);
    return BuildTitle(sv_edicts[0].fields.message.view(), Com_TruncateToInt(progs_globals.killed_monsters),
                      Com_TruncateToInt(progs_globals.total_monsters));
}

std::string SaveText() {
    std::string text = Com_Format("%i\n%s\n", SAVE_VERSION, Host_BuildSaveTitle().c_str());
    for (const float parameter : sv_persist.clients[0].spawn_parameters)
        text += Com_Format("%f\n", parameter);
    text += Com_Format("%d\n%s\n%f\n", host_skill_level, sv_state.name.c_str(), sv_state.time);
    // Each style gets a line even when its pattern is empty, because the reader takes a fixed
    // number of lines. An empty pattern therefore comes back as "m".
    for (const std::string& pattern : sv_state.light_styles)
        text += (pattern.empty() ? NORMAL_LIGHT_PATTERN : Com_Quotable(pattern)) + '\n';

    text += ED_SaveGlobals();
    // Free edicts are written too: a block carries no number, and its place in the file decides
    // which edict it fills on loading.
    for (int number = 0; number < sv_edicts.count; number++)
        text += ED_SaveEdict(sv_edicts[number]);
    return text;
}

// These give the line to print when the command cannot go ahead, or null.
const char* NameRefusal(const char* usage) {
    if (Cmd_ArgCount() != 2)
        return usage;
    // Two dots in a row are refused anywhere in the name, so "a..b" is turned down as well.
    return Cmd_Arg(1).find("..") != std::string::npos ? "Relative pathnames are not allowed.\n" : nullptr;
}

// The order matters: the client slot is looked at only once a server is known to be active, and
// its player entity only when the slot is active.
const char* SaveRefusal() {
    if (!sv_state.active)
        return "Not playing a local game.\n";
    if (cl.intermission != Intermission::None)
        return "Can't save in intermission.\n";
    if (sv_persist.max_clients != 1)
        return "Can't save multiplayer games.\n";
    if (const char* refusal = NameRefusal("save <savename> : save a game\n"))
        return refusal;
    const ClientSlot& slot = sv_persist.clients[0];
    return slot.active && slot.player->fields.health <= 0 ? "Can't savegame with a dead player\n" : nullptr;
}

std::string NamedFile() {
    return COM_EnsureExtension(Cmd_Arg(1), ".sav");
}

// The line returned is a view into the caller's text, not a copy. A last line without a line feed
// counts as cut short, and a carriage return ends the line early, so "5\r\n" gives "5".
std::string_view TakeLine(std::string_view& text) {
    const size_t end = text.find('\n');
    Require(end != std::string_view::npos, "Savegame is cut short");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line.substr(0, line.find('\r'));
}

// From the title on.
SaveHeader TakeHeader(std::string_view& text) {
    SaveHeader header;
    // LoadGame has already taken the version line. The title is for display only and is dropped
    // here.
    TakeLine(text);
    for (float& parameter : header.spawn_parameters)
        parameter = static_cast<float>(Com_DecimalReal(TakeLine(text)));
    header.skill = Com_TruncateToInt(Com_DecimalReal(TakeLine(text)) + SKILL_ROUNDING);
    header.level_name = TakeLine(text);
    header.time = Com_DecimalReal(TakeLine(text));
    // Tested as a float because WriteLevelState sends it as one: 1e300 is finite as a double but
    // not as a float.
    Require(std::isfinite(static_cast<float>(header.time)), "Savegame has a bad time");
    for (std::string& pattern : header.light_styles)
        pattern = TakeLine(text);
    return header;
}

// False at the end of the text.
bool TakeOpeningBrace(std::string_view& text) {
    const std::optional<std::string_view> token = COM_NextToken(text);
    Require(!token || token == "{", "First token isn't a brace");
    return token.has_value();
}

// Replaces the globals and every entity of the level that has just been spawned.
void RestoreBlocks(std::string_view text) {
    // The spawn filled these entities from the map. Clearing them all first keeps map values from
    // showing through where the save has no block or leaves a field out.
    for (int number = 0; number < sv_edicts.count; number++) {
        SV_DetachEdict(sv_edicts[number]);
        ED_ClearFields(sv_edicts[number]);
    }

    Require(TakeOpeningBrace(text), "Savegame is cut short");
    ED_ParseGlobals(text);
    int count = 0;
    while (TakeOpeningBrace(text)) {
        // The first block is edict 0, the world, and the second is edict 1, the player.
        edict& entity = EDICT_NUM(count++);
        entity.free_time = 0;
        ED_ParseEdict(text, entity);
        SV_AttachEdict(entity);
    }
    // The world and one edict for each client slot stay counted even if the file has fewer blocks:
    // one block with one client still gives 2.
    sv_edicts.count = std::max(count, sv_persist.max_clients + 1);
    // This has to wait for the last block, since an early entity may refer to one that comes
    // later.
    Host_CheckLoadedLevel();
}

// Whatever fails here is the file's fault, and no half of a level may be left running.
void RestoreLevel(const SaveHeader& header, std::string_view blocks) {
    try {
        RestoreBlocks(blocks);
    } catch (const EngineError& error) {
        // DamagedData is the type that Host_LoadCommand catches, so other engine errors are turned
        // into it once the server is down.
        Host_ShutdownServer(false);
        throw DamagedData(error.what());
    }
    // EnterGame reads load_game to keep the restored player entity instead of making a new one,
    // and it lifts the pause.
    sv_state.paused = sv_state.load_game = true; // until the player is back
    sv_state.light_styles = header.light_styles;
    sv_state.time = header.time;
    sv_persist.clients[0].spawn_parameters = header.spawn_parameters;
}

// The load menu holds the screen for a level that will not come now.
void GiveUpLoading(const std::string& line) {
    SCR_LeaveLoadingScreen();
    Con_Write("%s", line.c_str());
}

void LoadGame(std::string_view text) {
    // Version and header are read before Host_LeaveGame, so a save of another version leaves the
    // current game running.
    const int version = Com_DecimalInt(TakeLine(text));
    if (version != SAVE_VERSION)
        return GiveUpLoading(Com_Format("Savegame is version %i, not %i\n", version, SAVE_VERSION));
    const SaveHeader header = TakeHeader(text);

    Cvar_SetNumber("skill", static_cast<float>(header.skill));
    Host_LeaveGame();
    SpawnServer(header.level_name);
    // A failed spawn shows only in this flag. By now the former game has already been left.
    if (!sv_state.active)
        return GiveUpLoading("Couldn't load map\n");
    RestoreLevel(header, text);

    // A dedicated server has no client of its own to connect, so there the level stays paused
    // until a client spawns.
    if (!sys_dedicated_mode) {
        CL_EstablishConnection("local");
        Host_ReconnectCommand();
    }
}

} // namespace

void Host_SaveCommand() {
    if (cmd_origin != CommandOrigin::Local)
        return;
    if (const char* refusal = SaveRefusal())
        return Con_Write("%s", refusal);

    const std::string name = NamedFile();
    Con_Write("Saving game to %s/%s...\n", com_game_directory.c_str(), name.c_str());
    Con_Write("%s", COM_WriteFile(name, AsBytes(SaveText())) ? "done.\n" : CANNOT_OPEN);
}

void Host_LoadCommand() {
    if (cmd_origin != CommandOrigin::Local)
        return;
    if (const char* refusal = NameRefusal("load <savename> : load a game\n"))
        return Con_Write("%s", refusal);

    // Set before the file is opened, so the demo loop stays off even when the load fails.
    cl_persist.demo_index = DEMO_LOOP_OFF;
    const std::string name = NamedFile();
    Con_Write("Loading game from %s/%s...\n", com_game_directory.c_str(), name.c_str());
    const std::optional<std::string> path = COM_GamePath(name);
    std::optional<FileStream> file = path ? FileStream::Open(*path) : std::nullopt;
    if (!file)
        return GiveUpLoading(CANNOT_OPEN);

    try {
        // The bytes read are a temporary that lasts until LoadGame returns. Views into them are
        // good for that long, and SaveHeader holds its strings as copies.
        LoadGame(AsText(file->ReadRest()));
    } catch (const DamagedData& damage) {
        if (!sys_dedicated_mode) // a dedicated server would end, and it has no reason to
            Host_Error("%s", damage.what());
        Con_Write("Couldn't load game: %s\n", damage.what());
    }
}
