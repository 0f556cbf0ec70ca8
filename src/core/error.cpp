// The ways of giving up.
#include "core/error.h"

#include "core/text.h"

// Formats a message and throws it as the type that decides where it is caught; the orderly exit
// carries none. The text is a finished string before the throw, so va_end still runs on the
// ordinary way out.
void Sys_Fatal(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    throw FatalError(text);
}

void Host_Error(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    throw HostError(text);
}

void Host_EndGame(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = Com_FormatList(format, arguments);
    va_end(arguments);
    throw EndGame(text);
}

void Sys_LeaveProgram() {
    throw LeaveProgram{};
}
