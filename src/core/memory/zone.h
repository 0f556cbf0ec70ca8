// The zone: a small first-fit heap at the bottom of the hunk, for texts and records that come and go.
#pragma once

#include "core/bytes.h"

// Makes the memory one free block.
void Z_Format(std::span<uint8_t> memory);

// Zero-filled memory aligned to 8 bytes. Scripts, game logic and servers can fill the zone, so that is a Host_Error.
void* Z_Malloc(size_t size);
void Z_Free(const void* pointer);

// A copy with a NUL after it, for Z_Free.
const char* Z_CopyString(std::string_view text);

// Walks every block; damage is fatal.
void Z_CheckHeap();
