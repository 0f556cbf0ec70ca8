// The command line.
#include "core/args.h"

#include <algorithm>

namespace {

// Stores the command line as a list of words for lookup and as one joined string, then derives
// from it which game is played. COM_SetupArgs must run before the lookups, which search from the
// second entry on.
constexpr size_t MAX_WORDS = 49;
constexpr size_t MAX_JOINED_LENGTH = 1023;
constexpr const char* SAFE_SWITCHES[] = {"-stdvid", "-nolan",   "-nosound", "-nocdaudio",
                                         "-nojoy",  "-nomouse", "-dibonly"};

} // namespace

void COM_SetupArgs(const std::vector<std::string>& words) {
    // The empty first entry keeps index 0 free, so COM_FindArg can return 0 for a word that is
    // absent.
    com_arg_values = {""};
    std::copy_n(words.begin(), std::min(words.size(), MAX_WORDS), std::back_inserter(com_arg_values));

    com_joined_args.clear();
    for (const std::string& entry : com_arg_values)
        com_joined_args += entry + ' ';
    com_joined_args = com_joined_args.substr(0, MAX_JOINED_LENGTH);

    // Comes after the joining, so the added switches can be found by COM_FindArg but do not appear
    // in com_joined_args.
    if (COM_HasArg("-safe"))
        com_arg_values.insert(com_arg_values.end(), std::begin(SAFE_SWITCHES), std::end(SAFE_SWITCHES));

    com_expansion_tavel = COM_HasArg("-tavel");
    com_expansion_cindrath = COM_HasArg("-cindrath");
    com_standard_game = !com_expansion_tavel && !com_expansion_cindrath;
}

int COM_FindArg(std::string_view name) {
    const auto found = std::find(com_arg_values.begin() + 1, com_arg_values.end(), name);
    return found == com_arg_values.end() ? 0 : static_cast<int>(found - com_arg_values.begin());
}

std::optional<std::string_view> COM_ArgAfter(std::string_view name) {
    const size_t index = COM_FindArg(name);
    // A word at the very end has nothing after it and gives the same answer as an absent one.
    if (index == 0 || index + 1 == com_arg_values.size())
        return std::nullopt;
    return com_arg_values[index + 1];
}
