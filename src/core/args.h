// The command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Entry 0 is empty. -safe adds the switches that it stands for.
inline std::vector<std::string> com_arg_values{""};

// The text of the cvar `cmdline`.
inline std::string com_joined_args;

inline bool com_standard_game = true;
inline bool com_expansion_tavel = false;
inline bool com_expansion_cindrath = false;

// Takes the words after the program's name; those past the 49th are ignored.
void COM_SetupArgs(const std::vector<std::string>& words);

// The index of the first entry that equals the switch exactly, or 0.
int COM_FindArg(std::string_view name);

inline bool COM_HasArg(std::string_view name) {
    return COM_FindArg(name) != 0;
}

// The word after a switch; nothing when the switch is absent or is the last word.
std::optional<std::string_view> COM_ArgAfter(std::string_view name);
