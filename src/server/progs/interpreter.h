// What the interpreter is doing, for the builtins and for error reports.
#pragma once

#include "server/progs/program.h"

constexpr int MAX_CALL_DEPTH = 32;

// A place in the running program. Outside any function both are null.
struct ProgsCallFrame {
    const ProgsStatement* statement = nullptr;
    ProgsFunction* function = nullptr;
};

// Up to date whenever a builtin runs or an error is raised.
inline ProgsCallFrame progs_current;

// The places that wait for a call to return, oldest first.
inline std::array<ProgsCallFrame, MAX_CALL_DEPTH> progs_frame_stack;
inline int progs_depth = 0;

inline int progs_argc = 0;       // of the last call
inline bool progs_trace = false; // every statement is printed

// Abandons every call that is under way.
void PR_EmptyStacks();
