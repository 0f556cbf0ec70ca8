// Messages: a buffer that values are appended to in their wire encodings, and the readers of the received message.
#pragma once

#include "core/bytes.h"
#include "core/vec3.h"

#include <array>
#include <string>

struct sizebuf {
    std::span<uint8_t> storage;
    int length = 0;
    bool allow_overflow = false; // an overflow empties the buffer instead of ending the program
    bool overflowed = false;     // stays set until the owner clears it

    ByteSpan Contents() const { return storage.first(static_cast<size_t>(length)); }
    int Capacity() const { return static_cast<int>(storage.size()); }
    int Room() const { return Capacity() - length; }
};

// A sizebuf that carries its storage with it, and so can be copied, and reset by assignment.
template <size_t Size>
struct MessageBuffer : sizebuf {
    MessageBuffer() { storage = bytes; }
    MessageBuffer(const MessageBuffer& other) : sizebuf(other), bytes(other.bytes) { storage = bytes; }
    MessageBuffer& operator=(const MessageBuffer& other) {
        sizebuf::operator=(other);
        bytes = other.bytes;
        storage = bytes;
        return *this;
    }

private:
    std::array<uint8_t, Size> bytes{};
};

inline void SZ_Reset(sizebuf& buffer) {
    buffer.length = 0;
}

// Reserves bytes at the end. An overflow is fatal unless the buffer allows it and the request alone would fit.
std::span<uint8_t> SZ_GetSpace(sizebuf& buffer, size_t count);

void SZ_AppendBytes(sizebuf& buffer, ByteSpan bytes);

// Like SZ_PutString, but continues a string that ends the buffer.
void SZ_AppendString(sizebuf& buffer, std::string_view text);

// Each writes the low bits of its value.
void SZ_PutChar(sizebuf& buffer, int value);
void SZ_PutByte(sizebuf& buffer, int value);
void SZ_PutShort(sizebuf& buffer, int value);
void SZ_PutLong(sizebuf& buffer, int value);
void SZ_PutFloat(sizebuf& buffer, float value);
void SZ_PutString(sizebuf& buffer, std::string_view text);
void SZ_PutCoord(sizebuf& buffer, float value);   // in eighths
void SZ_PutAngle(sizebuf& buffer, float degrees); // in 256ths of a turn
void SZ_PutPoint(sizebuf& buffer, Vec3 point);    // three coords

constexpr size_t NET_MAX_MESSAGE = 16384;
constexpr size_t MAX_MESSAGE_STRING = 2047;

// The last message received, from the network or a demo.
inline MessageBuffer<NET_MAX_MESSAGE> net_incoming;
inline int inmsg_cursor = 0;
inline bool inmsg_overrun = false;

void InMsg_Rewind();

// Past the end of the message these set inmsg_overrun and read -1, and the cursor stays.
int InMsg_Char();
int InMsg_Byte();
int InMsg_Short();
int InMsg_Long();
float InMsg_Float();
float InMsg_Coord();
float InMsg_Angle();
Vec3 InMsg_Point();

// Up to a NUL or the end of the message; a string longer than MAX_MESSAGE_STRING is cut, and read to its end.
std::string InMsg_String();
