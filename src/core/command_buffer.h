// The command buffer: console text that waits to be run, line by line, once a frame.
#pragma once

#include "core/files/file_stream.h"

#include <string_view>

// Both drop a text that does not fit the buffer's 32 KB, with a console line. The caller ends its text with a newline.
void Cbuf_AddText(std::string_view text);
void Cbuf_PrependText(std::string_view text);

// Puts an alias's text in front of the pending text, however long it is, as a script's. Its lines are known to come
// from that alias, so that one that runs itself is seen to loop, and one that calls itself before its end is dropped,
// with a console line that names it, once megabytes of text wait behind it.
void Cbuf_PrependAlias(std::string_view name, std::string_view text);

// Puts a script file in front of the pending text, however long it is: all of its lines run, in order, before the text
// that was pending. False when there is no such file or it could not be read whole. Scripts call scripts to any depth
// that a person writes; a script that calls itself before its end is dropped, with a console line that names it, once
// megabytes of text wait behind it. A script that runs others holds only what it has still to run. A quotation mark
// that is never closed and takes in the lines after its own is named, with its line, and the script counts as
// unfinished.
bool Cbuf_PrependFile(std::string_view name);

// Says that the line that runs now was not taken whole, as a setting too long to hold: the script that it comes from
// counts as unfinished, so that config.cfg is not written over what the run could not keep.
void Cbuf_LineRefused();

// How far the script in a file has come, by whatever name it was found: not run at all; unfinished, when it could not
// be read whole, a NUL ended it early, or some of its lines were refused, dropped or still wait; or run whole.
enum class ScriptRun { NotRun, Unfinished, Whole };
ScriptRun Cbuf_ScriptRun(const FileOrigin& file);

// Runs lines until the buffer is empty or one of them is `wait`. A command may call it again. Lines that come back to a
// script, an alias or a text that a line added from within its own text, in a run without a `wait`, are a loop: a
// second after it began, it is dropped with the scripts that it comes from, whatever its lines do. A script that ends
// is never stopped, however long it takes. Once the process is asked to end, it stops and leaves the rest.
void Cbuf_RunLines();

// The `wait` command.
void Cbuf_WaitCommand();
