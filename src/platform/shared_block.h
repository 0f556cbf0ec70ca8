// What a parent process shares with us through inherited descriptors: a block of memory and two events.
#pragma once

#include <cstdint>
#include <span>

// The whole of a file, mapped for reading and writing while the object lives.
class SharedBlock {
public:
    explicit SharedBlock(int descriptor);
    ~SharedBlock();
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Empty when the file could not be mapped.
    std::span<uint8_t> Contents() const { return contents; }

private:
    std::span<uint8_t> contents;
};

// Events are eventfd descriptors; a wait that an event ends resets it. Returns -1 on failure.
int Sys_CreateEvent();
void Sys_CloseEvent(int event);
void Sys_SignalEvent(int event);

// Sleeps until one of the two is signalled. True for `event`; false for `cancel`, or when `event` is not an event.
bool Sys_WaitForEvent(int event, int cancel);
