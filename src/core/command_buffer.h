// The command buffer: console text that waits to be run, line by line, once a frame.
#pragma once

#include "core/files/file_stream.h"

#include <string_view>

// Both drop a text that does not fit the buffer's 32 KB, with a console line. The caller ends its text with a newline.
void Cbuf_AddText(std::string_view text);
void Cbuf_PrependText(std::string_view text);

// Puts a script file in front of the pending text, however long it is: all of its lines run, in order, before the text
// that was pending. False when there is no such file or it could not be read whole. Scripts call scripts to any depth
// that a person writes; a script that calls itself before its end is dropped, with a console line that names it, once
// megabytes of text wait behind it.
bool Cbuf_PrependFile(std::string_view name);

// How far the script in a file has come, by whatever name it was found: not run at all; unfinished, when it could not
// be read whole, a NUL ended it early, or some of its lines were dropped or still wait; or run whole.
enum class ScriptRun { NotRun, Unfinished, Whole };
ScriptRun Cbuf_ScriptRun(const FileOrigin& file);

// Runs lines until the buffer is empty or one of them is `wait`. A command may call it again. Lines that loop without a
// `wait` are dropped, with the scripts they come from, well within a second, whatever their lengths. Once the process
// is asked to end, it stops and leaves the rest.
void Cbuf_RunLines();

// The `wait` command.
void Cbuf_WaitCommand();
