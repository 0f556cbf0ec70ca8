// The command registry and the executor.
#include "core/command.h"

#include "core/args.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "core/name_list.h"
#include "core/name_map.h"
#include "core/tokenizer.h"

namespace {

// Words past the 80th are dropped by Cmd_SplitLine, though the raw text in `arg_text` still holds
// them.
constexpr int MAX_WORDS = 80;

// Keeps every name as it was spelled, while `newest_by_name` ignores case. Two names that differ
// only in case both stay here, and the later one takes the map's entry, so that is the one that
// runs.
std::vector<ConsoleCommand> cmd_registry; // oldest first
NameMapNoCase<CommandHandler> newest_by_name;

std::string_view CommandName(const ConsoleCommand& command) {
    return command.name;
}

// The strings are reused from line to line, so that splitting allocates nothing.
struct CurrentLine {
    // Entries from `word_count` on still hold words of earlier lines, so reads go through the
    // bounds check in Cmd_Arg.
    std::array<std::string, MAX_WORDS> words;
    int word_count = 0;
    std::string arg_text;
} current;

void Cmd_ListCommand() {
    const std::string& prefix = Cmd_Arg(1);
    const std::vector<std::string_view> names = NewestMatches(cmd_registry, prefix, CommandName);
    // Each name is viewed whole, up to its terminating NUL, which is what lets `data()` be printed
    // with %s.
    for (std::string_view name : names)
        Con_Write("   %s\n", name.data());
    Con_Write("%zu commands", names.size());
    if (Cmd_ArgCount() > 1)
        Con_Write(" beginning with \"%s\"", prefix.c_str());
    Con_Write("\n");
}

// A command runs from a word that starts with '+' up to the next word that starts with '+' or '-'. A sign inside a
// word is part of it, or a path such as /srv/my-game or a map such as dm-1 would be cut.
void Cmd_StuffCmdsCommand() {
    if (Cmd_ArgCount() != 1)
        return Con_Write("stuffcmds : execute command line parameters\n");
    std::string text;
    bool in_command = false;
    // For the words `+map dm-1 -safe +echo hi` the text becomes "map dm-1 \necho hi", and the last
    // newline is added after the loop. Words before the first '+' and those after a '-' word are
    // left out.
    for (const std::string& word : com_arg_values) {
        if (in_command)
            text += ' ';
        if (word.starts_with('+') || word.starts_with('-')) {
            if (in_command)
                text += '\n';
            in_command = word[0] == '+';
        }
        // The bool serves as the count of characters to cut: 1 drops a leading '+', 0 keeps the
        // word whole.
        if (in_command)
            text += word.substr(word.starts_with('+'));
    }
    // A command still open at the end has had no newline yet, and without one it would run
    // together with the text already pending.
    Cbuf_PrependText(in_command ? text + '\n' : text);
}

// Only queues the script: its lines run after this handler has returned, ahead of whatever was
// pending.
void Cmd_ExecCommand() {
    if (Cmd_ArgCount() != 2) {
        Con_Write("exec <filename> : execute a script file\n");
        Con_Write("%d ,exec <%s>\n", Cmd_ArgCount(), Cmd_Arg(1).c_str());
    } else if (!Cbuf_PrependFile(Cmd_Arg(1))) {
        Con_Write("couldn't exec %s\n", Cmd_Arg(1).c_str());
    }
}

void Cmd_MenuCommand() {
    if (Cmd_ArgCount() != 2) {
        Con_Write("menu <filename> : execute a menu file\n");
        Con_Write(" Will automatically append .menu.txt as extension\n");
    } else if (const std::string name = Cmd_Arg(1) + ".menu.txt"; Cbuf_PrependFile(name)) {
        // Set at once, so it already holds when the first line of the menu file runs.
        Cvar_Set("menu_mode", "1");
    } else {
        Con_DevWrite("couldn't exec %s\n", name.c_str());
    }
}

} // namespace

void Cmd_EchoCommand() {
    for (int i = 1; i < Cmd_ArgCount(); i++)
        Con_Write("%s ", Cmd_Arg(i).c_str());
    Con_Write("\n");
}

// Has to run before `host_initialized` is set, since Cmd_AddCommand ends the program after that.
void Cmd_Setup(CommandHandler send_to_server) {
    Cmd_AddCommands({
        {"cmdlist", Cmd_ListCommand},
        {"unalias", Cmd_UnaliasCommand},
        {"unaliasall", Cmd_UnaliasAllCommand},
        {"stuffcmds", Cmd_StuffCmdsCommand},
        {"exec", Cmd_ExecCommand},
        {"menu", Cmd_MenuCommand},
        {"echo", Cmd_EchoCommand},
        {"alias", Cmd_AliasCommand},
        {"cmd", send_to_server},
        {"wait", Cbuf_WaitCommand},
    });
}

void Cmd_AddCommand(const char* name, CommandHandler handler) {
    if (host_initialized)
        Sys_Fatal("Cmd_AddCommand after host_initialized");
    if (*Cvar_GetText(name))
        return Con_Write("Cmd_AddCommand: %s already defined as a var\n", name);
    // This test minds case, so a name that differs from a registered one only in case is accepted
    // and takes over its map entry.
    if (Cmd_IsCommand(name))
        return Con_Write("Cmd_AddCommand: %s already defined\n", name);
    // Only the pointer is stored, so the name must last as long as the registry, as a string
    // literal does.
    cmd_registry.push_back({name, handler});
    newest_by_name[name] = handler;
}

void Cmd_AddCommands(std::initializer_list<ConsoleCommand> commands) {
    for (const ConsoleCommand& command : commands)
        Cmd_AddCommand(command.name, command.handler);
}

bool Cmd_IsCommand(std::string_view name) {
    const auto has_name = [&](const ConsoleCommand& command) { return command.name == name; };
    // The map lookup rejects unknown words cheaply; the scan then asks for the exact spelling,
    // which the map cannot tell.
    return Cmd_RunsAsCommand(name) && std::any_of(cmd_registry.begin(), cmd_registry.end(), has_name);
}

bool Cmd_RunsAsCommand(std::string_view word) {
    return newest_by_name.contains(word);
}

// The text must not be a view of the current line's own words or `arg_text`, because these are
// overwritten while it is still being read.
void Cmd_SplitLine(std::string_view text) {
    text = Com_UpToNul(text);
    current.word_count = 0;
    current.arg_text.clear();
    for (bool quoted = false;;) {
        // Stops at a newline, though it is a blank too, so that the test below can end the line
        // there.
        while (!text.empty() && Com_IsBlank(text[0]) && text[0] != '\n')
            text.remove_prefix(1);
        quoted ^= text.starts_with('"');
        if (text.empty() || (text[0] == '\n' && !quoted))
            return;
        // Taken before the second word is removed from the text, so quotation marks and inner
        // spacing survive: `say "a  b" c` leaves `"a  b" c`.
        if (current.word_count == 1)
            current.arg_text = text;
        const std::optional<std::string_view> word = COM_NextToken(text, nullptr, ANY_TOKEN_LENGTH);
        if (!word)
            return;
        // Words past the limit are still read, so that the loop gets to the end of the line, but
        // they are not stored.
        if (current.word_count < MAX_WORDS)
            current.words[current.word_count++] = *word;
    }
}

void Cmd_RunLine(std::string_view text, CommandOrigin origin) {
    // Not put back afterwards: a handler that runs other lines must read the origin before it does
    // so.
    cmd_origin = origin;
    Cmd_SplitLine(text);
    if (Cmd_ArgCount() == 0)
        return;
    const std::string& name = Cmd_Arg(0);
    // The order decides who wins a shared name: a command hides an alias, and an alias hides a
    // cvar. An alias is only queued here, and its lines run later from the buffer.
    if (const auto command = newest_by_name.find(name); command != newest_by_name.end())
        command->second();
    else if (const char* alias = Cmd_FindAlias(name))
        Cbuf_PrependAlias(name, alias);
    else if (!Cvar_HandleCommand())
        Con_Write("Unknown command \"%s\"\n", name.c_str());
}

int Cmd_ArgCount() {
    return current.word_count;
}

const std::string& Cmd_Arg(int index) {
    // Gives an index out of range, negative ones included, a string that a reference can safely
    // outlive the call with.
    static const std::string none;
    return index >= 0 && index < current.word_count ? current.words[index] : none;
}

const std::string& Cmd_ArgString() {
    return current.arg_text;
}

std::vector<std::string_view> Cmd_Matches(std::string_view prefix) {
    return CompletionMatches(cmd_registry, prefix, CommandName);
}
