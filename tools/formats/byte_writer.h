// Builds a little-endian file in memory.
#pragma once

#include "core/bytes.h"
#include "core/vec3.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace formats {

class ByteWriter {
public:
    ByteWriter& U8(int value) { return Put(static_cast<uint32_t>(value), 1); }
    ByteWriter& I16(int value) { return Put(static_cast<uint32_t>(value), 2); }
    ByteWriter& I32(int64_t value) { return Put(static_cast<uint32_t>(value), 4); }
    ByteWriter& F32(float value) { return Put(std::bit_cast<uint32_t>(value), 4); }
    ByteWriter& Vector(Vec3 v) { return F32(v.x).F32(v.y).F32(v.z); }
    ByteWriter& Text(std::string_view text) { return Append(AsBytes(text)); }
    ByteWriter& String(std::string_view text) { return Text(text).U8(0); }

    ByteWriter& Append(ByteSpan more) {
        for (uint8_t byte : more)
            bytes.push_back(byte);
        return *this;
    }

    ByteWriter& Zeros(size_t count) {
        bytes.resize(bytes.size() + count);
        return *this;
    }

    // A text padded with zeros to a field of `width` bytes.
    ByteWriter& Name(std::string_view name, size_t width) {
        if (name.size() > width)
            throw std::length_error("name too long for its field: " + std::string(name));
        return Text(name).Zeros(width - name.size());
    }

    ByteWriter& Align(size_t multiple) { return Zeros((multiple - bytes.size() % multiple) % multiple); }

    // Fills in an offset or a length that was not known when its place was written.
    void PatchI32(size_t position, int64_t value) {
        for (size_t i = 0; i < 4; i++)
            bytes.at(position + i) = static_cast<uint8_t>(value >> (8 * i));
    }

    int Size() const { return static_cast<int>(bytes.size()); }

    Bytes bytes;

private:
    ByteWriter& Put(uint32_t value, int count) {
        for (int i = 0; i < count; i++)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
};

} // namespace formats
