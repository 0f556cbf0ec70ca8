// What the virtual machine can tell an author about the running program.
#pragma once

struct ProgsStatement;

// One line: the opcode, and its operands with their names and values.
void PR_TraceStatement(const ProgsStatement& statement);

// The `profile` command: lists the functions by the statements they ran, and starts the counts anew.
void PR_ProfileCommand();
