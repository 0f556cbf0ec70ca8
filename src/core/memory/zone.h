// The zone: a small first-fit heap at the bottom of the hunk, for texts and records that come and go.
#pragma once

#include "core/bytes.h"

// Makes the memory one free block.
void Z_Format(std::span<uint8_t> memory);

// Zero-filled memory aligned to 8 bytes. The game logic can fill the zone, so that is a Host_Error.
void* Z_Malloc(size_t size);
void Z_Free(const void* pointer);

// A copy with a NUL after it, for Z_Free.
const char* Z_CopyString(std::string_view text);

// Who asks for room. What comes from outside, such as a console line, never takes the last quarter of the zone, which
// stays for the engine's own records, so that no length of text can fill the zone.
enum class ZoneShare { Engine, Outside };

// Null when the zone can't hold that much for the one who asks.
void* Z_TryMalloc(size_t size, ZoneShare share);
const char* Z_TryCopyString(std::string_view text, ZoneShare share);

// Puts a copy of the text in place of a zone text, using the old one's room too. False, with the old text kept (though
// perhaps moved), when the zone can't hold the new one.
bool Z_TryReplaceString(const char*& held, std::string_view text, ZoneShare share);

// Walks every block; damage is fatal.
void Z_CheckHeap();
