// Aliases: names that stand for console text.
#include "core/alias.h"

#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/memory/zone.h"
#include "core/name_list.h"
#include "core/name_map.h"

namespace {

// Keeps aliases in a list in order of creation, with an index from name to list position for quick
// lookup. Defining and deleting match names exactly, but lookup ignores case. Each text is a zone
// string that its list entry owns, so removing an entry must free it, and the index must be
// rebuilt when positions change.
constexpr size_t MAX_ALIAS_NAME = 31;

struct CommandAlias {
    FixedString<MAX_ALIAS_NAME> name;
    const char* value; // in the zone
};

std::vector<CommandAlias> cmd_aliases; // oldest first
// Names that differ only in case share one entry: after "Jump" and then "jump" are made, both
// spellings find the second.
NameMapNoCase<size_t> newest_by_name;

auto FindExactly(std::string_view name) {
    return std::find_if(cmd_aliases.begin(), cmd_aliases.end(), [&](const CommandAlias& a) { return a.name == name; });
}

void Index(size_t position) {
    newest_by_name[cmd_aliases[position].name.c_str()] = position;
}

void ListAliases() {
    Con_Write("Current alias commands:\n");
    for (auto alias = cmd_aliases.rbegin(); alias != cmd_aliases.rend(); ++alias)
        Con_Write("%s : %s\n", alias->name.c_str(), alias->value);
}

} // namespace

const char* Cmd_FindAlias(std::string_view name) {
    const auto found = newest_by_name.find(name);
    return found == newest_by_name.end() ? nullptr : cmd_aliases[found->second].value;
}

std::vector<std::string_view> Cmd_AliasMatches(std::string_view prefix) {
    return CompletionMatches(cmd_aliases, prefix, [](const CommandAlias& alias) { return alias.name.view(); });
}

void Cmd_AliasCommand() {
    if (Cmd_ArgCount() == 1)
        return ListAliases();
    const std::string& name = Cmd_Arg(1);
    if (name.size() > MAX_ALIAS_NAME)
        return Con_Write("Alias name is too long\n");

    // The remaining words are joined with single spaces, and the closing newline ends the last
    // command. The messages below report the size less 1 to leave that newline out.
    std::string text = Cmd_Arg(2);
    for (int i = 3; i < Cmd_ArgCount(); i++)
        text += ' ' + Cmd_Arg(i);
    text += '\n';

    // No line of a script or the console may fill the zone, so a text too long to hold is refused.
    constexpr const char* TOO_LONG = "Alias \"%s\" %s: %zu characters are more than the memory for texts holds\n";
    // An existing alias gets its new text in place. Its position does not change, so the index
    // stays right and needs no update.
    if (const auto alias = FindExactly(name); alias != cmd_aliases.end()) {
        if (Z_TryReplaceString(alias->value, text, ZoneShare::Outside))
            return;
        Con_Write(TOO_LONG, name.c_str(), "is left as it was", text.size() - 1);
    } else if (const char* value = Z_TryCopyString(text, ZoneShare::Outside)) {
        cmd_aliases.push_back({name, value});
        return Index(cmd_aliases.size() - 1);
    } else {
        Con_Write(TOO_LONG, name.c_str(), "was not made", text.size() - 1);
    }
    // Both successes have returned by now, so only a refused text gets here.
    Cbuf_LineRefused();
}

void Cmd_UnaliasCommand() {
    if (Cmd_ArgCount() != 2)
        return Con_Write("unalias <name> : delete alias\n");
    const auto alias = FindExactly(Cmd_Arg(1));
    if (alias == cmd_aliases.end())
        return;
    // Freed before the erase, which destroys the only pointer to the text.
    Z_Free(alias->value);
    cmd_aliases.erase(alias);
    // Erasing moves the later entries down, and an older name in another case may become the
    // newest again. Indexing from the oldest up lets the newest win.
    newest_by_name.clear();
    for (size_t position = 0; position < cmd_aliases.size(); position++)
        Index(position);
}

void Cmd_UnaliasAllCommand() {
    for (const CommandAlias& alias : cmd_aliases)
        Z_Free(alias.value);
    cmd_aliases.clear();
    newest_by_name.clear();
}
