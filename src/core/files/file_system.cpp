// The search path, and finding, loading and writing files by name.
#include "core/files/file_system.h"

#include "core/args.h"
#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/pack.h"
#include "core/files/paths.h"
#include "core/hooks.h"
#include "core/memory/hunk.h"
#include "core/name_map.h"
#include "platform/replace.h"

namespace {

// Resolves game file names against a list of directories and packs, and writes files below the
// game directory. Setup appends the entries oldest first; a pack also files its contents under
// their normal names in one shared map, tagged with the index of its entry. A lookup normalizes
// the name, fetches its packed copies once, then walks the entries from the newest down, so a
// later place overrides an earlier one. The two loaders share that lookup and differ only in where
// their memory comes from.
struct SearchEntry {
    std::string path;
    std::optional<size_t> packed_files; // nothing for a directory
};

// `entry` is an index into search_path.entries, so entries may only be appended, or cleared
// together with the map.
struct PackedCopy {
    size_t entry;
    FileStream contents;
};

struct SearchPath {
    std::vector<SearchEntry> entries; // oldest first, so searched from the end
    NameMap<std::vector<PackedCopy>> packed;
} search_path;

// Empty means that loose files are read in place, without a cached copy.
std::string com_cache_directory;
bool com_prog_hack = false;

cvar cmdline{"cmdline", "0", CVAR_SERVER};
cvar gamedir{"gamedir", "vq1"};

bool AddPack(const std::string& path) {
    const std::optional<std::vector<packfile>> files = COM_OpenPack(path);
    if (!files)
        return false;
    // The current size is the index that the entry pushed below will get, so nothing may be
    // appended in between.
    for (const packfile& file : *files)
        if (const std::optional<std::string> name = COM_NormalName(file.name))
            search_path.packed[*name].push_back({search_path.entries.size(), file.contents});
    search_path.entries.push_back({path, files->size()});
    Con_Write("Added packfile %s (%zu files)\n", path.c_str(), files->size());
    return true;
}

void COM_AddSearchDirectory(std::string_view name) {
    com_game_directory = Sys_MatchCase(com_base_directory, name);
    Cvar_Set("gamedir", com_game_directory);
    // The directory goes in before its packs, so a search from the end meets the packs first: with
    // a.pak and b.pak the order is b.pak, a.pak, then loose files. A pack that fails to open ends
    // the loop for its suffix only.
    search_path.entries.push_back({com_game_directory});
    for (std::string_view suffix : {".pak", ".vpak"})
        for (const std::string& pack : COM_ListFiles(com_game_directory, suffix))
            if (!pack.starts_with('.') && !AddPack(com_game_directory + "/" + pack))
                break;
}

// Takes words up to the next switch; the last one is searched first. com_game_directory is left
// alone, so files are still written where the last added game directory points.
void ReplaceSearchPath(std::span<const std::string> words) {
    search_path = {};
    for (const std::string& word : words) {
        if (word.starts_with('+') || word.starts_with('-'))
            break;
        if (!word.ends_with(".pak"))
            search_path.entries.push_back({word});
        else if (!AddPack(word))
            Sys_Fatal("Couldn't load packfile: %s", word.c_str());
    }
}

void COM_SetupSearchPaths(std::string_view default_base_directory) {
    com_base_directory = COM_ArgAfter("-basedir").value_or(default_base_directory);
    if (com_base_directory.ends_with('/') || com_base_directory.ends_with('\\'))
        com_base_directory.pop_back();
    // A word that begins with a dash is the next switch, not a directory.
    if (const auto directory = COM_ArgAfter("-cachedir"); directory && !directory->starts_with('-'))
        com_cache_directory = *directory;

    COM_AddSearchDirectory("vq1");
    if (com_expansion_tavel)
        COM_AddSearchDirectory("tavel");
    if (com_expansion_cindrath)
        COM_AddSearchDirectory("cindrath");
    if (const auto game = COM_ArgAfter("-game")) {
        com_game_switch = *game;
        COM_AddSearchDirectory(*game);
    }
    if (const int index = COM_FindArg("-path"))
        ReplaceSearchPath(std::span(com_arg_values).subspan(index + 1));
    com_prog_hack = COM_HasArg("-proghack");
}

void COM_PathCommand() {
    Con_Write("Current search path:\n");
    for (auto entry = search_path.entries.rbegin(); entry != search_path.entries.rend(); ++entry) {
        if (entry->packed_files)
            Con_Write("%s (%zu files)\n", entry->path.c_str(), *entry->packed_files);
        else
            Con_Write("%s\n", entry->path.c_str());
    }
}

// The path of a file's copy in the cache directory, made if need be; the file's own when no copy can be made.
std::string CachedPath(const std::string& path, FileStream original) {
    std::string copy = com_cache_directory + (path.starts_with('/') ? "" : "/") + path;
    // An existing copy is used as it is, without comparing it with the original.
    if (Sys_CanOpen(copy))
        return copy;
    COM_MakeDirectories(copy);
    return Sys_ReplaceFile(copy, original.ReadRest()) ? copy : path;
}

std::optional<FileStream> FindLoose(const std::string& directory, const std::string& name) {
    std::string path = Sys_MatchCase(directory, name);
    std::optional<FileStream> stream = FileStream::Open(path);
    if (stream && !com_cache_directory.empty()) {
        path = CachedPath(path, *stream);
        // Opened again because the path may now name the copy; when no copy could be made, this
        // reopens the original.
        stream = FileStream::Open(path);
    }
    if (stream)
        Sys_ConsoleWrite("FindFile: %s\n", path.c_str());
    return stream;
}

// If one pack lists a name twice, the first listing wins, since AddPack keeps the pack's order.
// The caller gets a copy of the stored stream, so reading never moves the stored position.
std::optional<FileStream> FindPacked(std::span<const PackedCopy> copies, size_t entry, const std::string& name) {
    for (const PackedCopy& copy : copies) {
        if (copy.entry == entry) {
            Sys_ConsoleWrite("PackFile: %s : %s\n", search_path.entries[entry].path.c_str(), name.c_str());
            return copy.contents;
        }
    }
    return std::nullopt;
}

template <class Allocate>
LoadedFile COM_LoadFile(std::string_view name, Allocate allocate) {
    std::optional<FileStream> stream = COM_FindFile(name);
    if (!stream)
        return std::nullopt;
    // The extra byte means that even an empty file asks for memory, so an empty span can only mean
    // that there was no room.
    const std::span<uint8_t> memory = allocate(stream->Size() + 1);
    if (memory.empty())
        Sys_Fatal("COM_LoadFile: not enough space for %s", std::string(name).c_str());
    core_hooks.show_loading_disc();
    // Reading stops at the end of the file, so the returned span leaves out the extra byte.
    return memory.first(stream->Read(memory));
}

} // namespace

void COM_Setup(std::string_view default_base_directory) {
    // Must come before the search path is built: adding a directory sets gamedir, and Cvar_Set
    // only prints a message for an unregistered cvar.
    Cvar_RegisterVariables({&cmdline, &gamedir});
    Cmd_AddCommand("path", COM_PathCommand);
    COM_SetupSearchPaths(default_base_directory);
    Cvar_Set("cmdline", com_joined_args);
}

std::optional<FileStream> COM_FindFile(std::string_view name) {
    const std::optional<std::string> normal = COM_NormalName(name);
    if (!normal)
        return std::nullopt;
    std::span<const PackedCopy> copies;
    if (const auto found = search_path.packed.find(*normal); found != search_path.packed.end())
        copies = found->second;

    // Starts one past the newest entry, as the loop steps down before each look. With -proghack,
    // progs.dat skips the newest entry: of 3 entries, the search begins at index 1 instead of 2.
    // The check for zero keeps the unsigned count from wrapping.
    size_t entry = search_path.entries.size();
    if (com_prog_hack && name == "progs.dat" && entry > 0)
        entry--;
    while (entry-- > 0) {
        const SearchEntry& place = search_path.entries[entry];
        if (auto stream = place.packed_files ? FindPacked(copies, entry, *normal) : FindLoose(place.path, *normal))
            return stream;
    }
    return std::nullopt;
}

LoadedFile COM_LoadIntoHunk(std::string_view name) {
    return COM_LoadFile(name, [&](int64_t size) { return Hunk_AllocName(size, COM_BaseNameOf(name)); });
}

LoadedFile COM_LoadIntoTemp(std::string_view name) {
    return COM_LoadFile(name, Hunk_ScratchAlloc);
}

std::optional<std::string> COM_GamePath(std::string_view name) {
    const std::optional<std::string> normal = COM_NormalName(name);
    if (!normal)
        return std::nullopt;
    return Sys_MatchCase(com_game_directory, *normal);
}

void COM_MakeDirectories(std::string_view path) {
    // Searching from index 1 passes over a leading slash, which would give an empty name:
    // /a/b/c.cfg creates /a, then /a/b. What follows the last slash is the file itself.
    for (size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1))
        Sys_CreateDirectory(std::string(path.substr(0, slash)));
}

bool COM_WriteFile(std::string_view name, ByteSpan contents, Folders folders) {
    const std::optional<std::string> path = COM_GamePath(name);
    if (!path)
        return false;
    if (folders == Folders::Create)
        COM_MakeDirectories(*path);
    if (!Sys_ReplaceFile(*path, contents))
        return false;
    Sys_ConsoleWrite("COM_WriteFile: %s\n", path->c_str());
    return true;
}

std::vector<std::string> COM_ListFiles(const std::string& directory, std::string_view suffix) {
    std::vector<std::string> names = Sys_ListDirectory(directory);
    // Erasing keeps the order of the listing, which decides which pack of a directory overrides
    // another.
    std::erase_if(names, [&](const std::string& name) { return !Com_EndsWithNoCase(name, suffix); });
    return names;
}
