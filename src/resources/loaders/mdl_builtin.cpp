// The model behind every "progs/fx_" name: one tiny triangle, which only gives its effects a place.
#include "resources/loaders/loaders.h"

namespace {

constexpr uint32_t Real(float value) {
    return std::bit_cast<uint32_t>(value);
}

constexpr uint32_t Packed(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return a | b << 8 | c << 16 | d << 24;
}

// clang-format off
constexpr uint32_t builtin_fx_model[] = {
    Packed('V', 'Q', 'P', 'O'), 6,
    Real(0.0023529413f), Real(0.0015686275f), Real(4.0138394e-4f), // scale
    Real(-0.5f), Real(-0.2f), Real(0.19764711f),                   // scale origin
    Real(0.61644143f), 0, 0, 0,                                    // radius, eye position
    1, 8, 8,                                                       // skins, and their size
    3, 1, 1,                                                       // vertices, triangles, frames
    1, 0, Real(0.045629997f),                                      // synctype, flags, size

    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // a single skin of colour 0
    0, 5, 4,  0, 5, 1,  0, 5, 2,                                   // its points
    0, 2, 1, 0,                                                    // the triangle

    0, Packed(0, 0, 0, 0), Packed(255, 255, 255, 0),               // a single frame, and its box
    Packed('s', 'k', 'i', 'n'), 0, 0, 0,
    Packed(0, 0, 255, 24), Packed(255, 191, 255, 24), Packed(255, 255, 0, 24),
};
// clang-format on

} // namespace

ByteSpan Mod_BuiltinFxModel() {
    static_assert(std::endian::native == std::endian::little);
    return {reinterpret_cast<const uint8_t*>(builtin_fx_model), sizeof(builtin_fx_model)};
}
