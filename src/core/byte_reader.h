// Reads little-endian values from bytes that came from outside, and never past their end.
#pragma once

#include "core/bytes.h"
#include "core/error.h"
#include "core/text.h"
#include "core/vec3.h"

#include <bit>

// Thrown by the reader and by Require. Whoever knows the file's name catches it and says what follows from it.
struct DamagedData : EngineError {
    using EngineError::EngineError;
};

// `fault` completes the sentence "the file is damaged: ...".
inline void Require(bool sound, const char* fault) {
    if (!sound)
        throw DamagedData(fault);
}

// Offsets and counts are signed and wide, so that any value or product of two values from a file can be passed as is.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : data(bytes) {}

    int64_t Size() const { return std::ssize(data); }
    int64_t Position() const { return position; }
    int64_t Remaining() const { return Size() - position; }

    // Any run of the bytes, counted from their start.
    ByteSpan Slice(int64_t offset, int64_t count) const {
        Require(offset >= 0 && count >= 0 && offset <= Size() && count <= Size() - offset, "data past its end");
        return data.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
    }

    // A reader over the same bytes that stands at `offset`.
    ByteReader At(int64_t offset) const {
        ByteReader reader(data);
        reader.Skip(offset);
        return reader;
    }

    ByteSpan Take(int64_t count) {
        const ByteSpan taken = Slice(position, count);
        position += count;
        return taken;
    }

    void Skip(int64_t count) { Take(count); }

    uint8_t U8() { return Take(1)[0]; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        const ByteSpan b = Take(2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        const ByteSpan b = Take(4);
        return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    Vec3 Vector() { return {F32(), F32(), F32()}; }

    // A field of `width` bytes, up to its first NUL.
    std::string_view Name(int64_t width) { return Com_UpToNul(AsText(Take(width))); }

private:
    ByteSpan data;
    int64_t position = 0;
};

// Packet headers are big-endian; this turns a little-endian reading or writing into one.
constexpr uint32_t Com_SwapLong(uint32_t value) {
    return __builtin_bswap32(value);
}
