// The ways of giving up. Each throws, so whatever the abandoned code owned is released on the way out.
// Texts are cut to 1023 characters. No exception may cross the frames of a C library.
#pragma once

#include <stdexcept>

struct EngineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct FatalError : EngineError { // caught by main
    using EngineError::EngineError;
};
struct HostError : EngineError { // caught by the frame
    using EngineError::EngineError;
};
struct EndGame : EngineError { // caught by the frame
    using EngineError::EngineError;
};
struct LeaveProgram {}; // caught by main

// Ends the program with status 1: for broken internal structure and exhausted tables.
[[noreturn, gnu::format(printf, 1, 2)]] void Sys_Fatal(const char* format, ...);

// Abandons the level or the connection and returns to the console; a dedicated server ends.
[[noreturn, gnu::format(printf, 1, 2)]] void Host_Error(const char* format, ...);

// Ends a game that is simply over.
[[noreturn, gnu::format(printf, 1, 2)]] void Host_EndGame(const char* format, ...);

// The orderly exit, with status 0.
[[noreturn]] void Sys_LeaveProgram();
