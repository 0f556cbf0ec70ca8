// CRC-16/CCITT-FALSE.
#include "core/crc16.h"

#include <array>

namespace {

// Computes the checksum a byte at a time, looking up each step in a table of 256 entries worked
// out at compile time.
constexpr unsigned POLYNOMIAL = 0x1021;

constexpr auto CRC_TABLE = [] {
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); byte++) {
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; bit++)
            crc = crc & 0x8000 ? crc << 1 ^ POLYNOMIAL : crc << 1;
        // The loop lets bits pile up above the sixteenth; the cast drops them.
        table[byte] = static_cast<uint16_t>(crc);
    }
    return table;
}();

} // namespace

uint16_t Crc16_OfBuffer(ByteSpan bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t byte : bytes)
        crc = static_cast<uint16_t>(crc << 8 ^ CRC_TABLE[crc >> 8 ^ byte]);
    return crc;
}
