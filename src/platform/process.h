// The process and the machine it runs on.
#pragma once

#include <cstdint>

struct PhysicalMemory {
    int64_t available, total; // bytes
};
PhysicalMemory Sys_PhysicalMemory();

// From now on SIGINT and SIGTERM only raise Sys_ExitRequested, and a closed pipe or a file-size limit fails the write.
void Sys_CatchSignals();

// Loops that may wait for long test this too.
bool Sys_ExitRequested();

// For a wait that cannot make that test: while one of these exists, SIGINT and SIGTERM end the process on the spot.
class InterruptibleWait {
public:
    InterruptibleWait();
    InterruptibleWait(const InterruptibleWait&) = delete;
    InterruptibleWait& operator=(const InterruptibleWait&) = delete;
    ~InterruptibleWait();

private:
    void (*interrupt_handler)(int);
    void (*terminate_handler)(int);
};
