// The commands that list files on the console.
#include "host/commands.h"

#include "client/menu/menu.h"
#include "core/console.h"
#include "core/files/file_system.h"

namespace {

// Prints names in rows of three. Most of the commands gather a list and hand it to Host_ListFiles,
// while Host_MapsCommand lays out extra_map_names itself.
constexpr size_t SHORT_RULE = 25, LONG_RULE = 26;
constexpr size_t NAMES_PER_ROW = 3;

// A horizontal line in the console's font.
std::string Rule(size_t length) {
    // The two end pieces come on top of length, so 25 gives 27 characters.
    return '\x1d' + std::string(length, '\x1e') + '\x1f';
}

void Host_ListFiles(const char* heading, size_t rule_length, const std::vector<std::string>& names) {
    Con_Write("\n\n%s %s\n\n", heading, Rule(rule_length).c_str());
    for (size_t i = 0; i < names.size(); i++) {
        // Names 3, 6 and so on end their row. With four names the fourth is padded and its row
        // stays open until the newline after the loop.
        if ((i + 1) % NAMES_PER_ROW == 0)
            Con_Write("%s\n", names[i].c_str());
        else
            Con_Write("%-16s", names[i].c_str());
    }
    Con_Write("\n");
}

} // namespace

void Host_MapsCommand() {
    // The padding follows from the name before: after 5 characters come 13 spaces, after 18 or
    // more none. The cast keeps the subtraction signed, so that std::max can stop it at 0.
    constexpr int COLUMN_WIDTH = 18;
    for (size_t i = 0; i < extra_map_names.size(); i++) {
        if (i % NAMES_PER_ROW == 0)
            Con_Write("\n %s ", extra_map_names[i].c_str());
        else
            Con_Write("%*s%s ", std::max(COLUMN_WIDTH - static_cast<int>(extra_map_names[i - 1].size()), 0), "",
                      extra_map_names[i].c_str());
    }
    Con_Write("\nFound %zu extra maps\n", extra_map_names.size());
}

void Host_MaplistCommand() {
    Host_ListFiles("Map List", LONG_RULE, COM_ListFiles(Sys_MatchCase(com_game_directory, "maps"), ".bsp"));
}

void Host_ModlistCommand() {
    std::vector<std::string> names = Sys_ListDirectory(".");
    std::erase_if(names, [](const std::string& name) { return name.find('.') != std::string::npos; });
    Host_ListFiles("Directories", SHORT_RULE, names);
}

void Host_CfglistCommand() {
    Host_ListFiles("Cfg", SHORT_RULE, COM_ListFiles(".", ".cfg"));
}

void Host_DemlistCommand() {
    Host_ListFiles("Dem List", LONG_RULE, COM_ListFiles(com_game_directory, ".dem"));
}

void Host_HrCommand() {
    Con_Write("%s\n", Rule(LONG_RULE).c_str());
}
