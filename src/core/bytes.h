// Runs of raw bytes, and their view as text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;
using ByteSpan = std::span<const uint8_t>;

constexpr int64_t KILOBYTE = 1024, MEGABYTE = 1024 * KILOBYTE;

// The size becomes a double before the division, so the fraction stays: 1536 KB gives 1.5.
inline double Megabytes(ByteSpan bytes) {
    return static_cast<double>(bytes.size()) / MEGABYTE;
}

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Borrows the bytes, which must outlive the view, and does not stop at a NUL.
inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
