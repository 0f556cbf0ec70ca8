// The command buffer: console text that waits to be run, line by line, once a frame.
#pragma once

#include <string_view>

// Both drop a text that does not fit, with a console line. The caller ends its text with a newline.
void Cbuf_AddText(std::string_view text);
void Cbuf_PrependText(std::string_view text);

// Puts a script file in front of the pending text. False when there is no such file.
bool Cbuf_PrependFile(std::string_view name);

// Runs lines until the buffer is empty or one of them is `wait`. A command may call it again.
void Cbuf_RunLines();

// The `wait` command.
void Cbuf_WaitCommand();
