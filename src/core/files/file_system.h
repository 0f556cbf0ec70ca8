// Game data by name: a search path of game directories and their packs, newest first, and the directory written to.
// Packed names must match exactly; loose files are found in any case. A name that COM_NormalName refuses is not found.
#pragma once

#include "core/cvar.h"
#include "core/files/file_stream.h"

inline std::string com_base_directory;
inline std::string com_game_directory; // every written file goes below it
inline std::string com_game_switch;    // the word after -game

// Registers cmdline, gamedir and `path`, and builds the search path from the command line.
void COM_Setup(std::string_view default_base_directory);

std::optional<FileStream> COM_FindFile(std::string_view name);

// These load a whole file, with a NUL after the bytes they return. Nothing when it is missing; no room is fatal.
using LoadedFile = std::optional<std::span<uint8_t>>;
LoadedFile COM_LoadIntoHunk(std::string_view name);
LoadedFile COM_LoadIntoTemp(std::string_view name); // valid until the next scratch allocation

// The path of a name below the game directory; nothing when the name would leave it. All writing starts here.
std::optional<std::string> COM_GamePath(std::string_view name);

// Creates every directory on the way to a file.
void COM_MakeDirectories(std::string_view path);

// Replaces a file below the game directory as Sys_ReplaceFile does: whole, keeping what was set on the old file, and
// never one that may not be written. False when the name is refused or the file is not written.
enum class Folders { MustExist, Create };
[[nodiscard]] bool COM_WriteFile(std::string_view name, ByteSpan contents, Folders folders = Folders::MustExist);

// The names in a directory of the operating system that end in `suffix`, in any case; in name order.
std::vector<std::string> COM_ListFiles(const std::string& directory, std::string_view suffix);
