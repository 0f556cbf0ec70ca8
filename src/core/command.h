// Console commands and aliases, and the executor that runs one line as a command, an alias or a cvar.
#pragma once

#include "core/alias.h"

#include <initializer_list>
#include <string>
#include <vector>

// A handler reads its words through Cmd_ArgCount, Cmd_Arg and Cmd_ArgString.
using CommandHandler = void (*)();

struct ConsoleCommand {
    const char* name; // not copied
    CommandHandler handler;
};

enum class CommandOrigin { Client, Local }; // a remote client's string command; the console or the command buffer
inline CommandOrigin cmd_origin = CommandOrigin::Local;

// Registers the executor's own commands. `send_to_server` becomes `cmd`.
void Cmd_Setup(CommandHandler send_to_server);

// Start-up only.
void Cmd_AddCommand(const char* name, CommandHandler handler);
void Cmd_AddCommands(std::initializer_list<ConsoleCommand> commands);

// The name must match exactly.
bool Cmd_IsCommand(std::string_view name);

// Whether a line that starts with the word would run a command: case does not matter.
bool Cmd_RunsAsCommand(std::string_view word);

// Sets cmd_origin, splits the line and runs it. Commands and aliases are found without regard to case.
void Cmd_RunLine(std::string_view text, CommandOrigin origin = CommandOrigin::Local);

// Makes a line the current one without running it. No word is cut, however long.
void Cmd_SplitLine(std::string_view text);

// The words of the current line last until the next line is split: a handler that runs other lines copies them first.
int Cmd_ArgCount();
const std::string& Cmd_Arg(int index); // "" past the last word
const std::string& Cmd_ArgString();    // the raw text from the second word on

// The names that begin with a prefix, newest first; case matters. An empty prefix matches none.
std::vector<std::string_view> Cmd_Matches(std::string_view prefix);

// The `echo` command.
void Cmd_EchoCommand();
