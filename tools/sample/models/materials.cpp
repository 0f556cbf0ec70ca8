// Paints the tiles of the shared skin.
#include "sample/models/materials.h"

namespace sample {

namespace {

constexpr int TILE_SIZE = 64;
// Four tiles across and four down give 16 places; a larger Material list needs a larger skin.
constexpr int TILES_ACROSS = SKIN_SIZE / TILE_SIZE;
constexpr int MARGIN = 5; // keeps smaller mip levels from mixing neighbouring tiles
// The distance between the first and last texel in use, 64 - 10 - 1 = 53, so a tile is sampled
// from texel 5 to texel 58.
constexpr int TILE_SPAN = TILE_SIZE - 2 * MARGIN - 1;

struct Finish {
    Ramp ramp;
    float shadow, highlight; // the light at the two sides of the tile
    float grain;
    float shine = 0;
    float fade = 0; // how much darker the far end of a part is
};

// Indexed by the value of Material, so the rows must keep the order of that enum.
constexpr Finish FINISHES[] = {
    {Ramp::Brass, 0.3f, 0.72f, 0.16f, 0.28f},   // Brass
    {Ramp::Copper, 0.25f, 0.66f, 0.18f, 0.24f}, // Copper
    {Ramp::Granite, 0.18f, 0.68f, 0.18f, 0.2f}, // Iron
    {Ramp::Slate, 0.32f, 0.74f, 0.12f, 0.28f},  // Steel
    {Ramp::Slate, 0.3f, 0.78f, 0.5f},           // Stone
    {Ramp::Teal, 0.3f, 0.8f, 0.3f, 0.1f},       // Teal
    {Ramp::Sand, 0.55f, 0.98f, 0.14f},          // Ivory
    {Ramp::Copper, 0.14f, 0.42f, 0.24f},        // Leather
    {Ramp::Verdigris, 0.32f, 0.78f, 0.22f},     // Shirt
    {Ramp::Wood, 0.35f, 0.8f, 0.22f},           // Trousers
    {Ramp::Blood, 0.35f, 0.75f, 0.1f, 0.25f},   // Red
    {Ramp::Moss, 0.56f, 0.72f, 0.1f, 0, -0.3f}, // Leaf
    {Ramp::Glyph, 0.5f, 0.85f, 0.25f},          // Glyph
    {Ramp::Fire, 0.9f, 1.0f, 0.3f, 0, 0.6f},    // Fire
};

formats::IndexedImage PaintSkin() {
    formats::IndexedImage skin(SKIN_SIZE, SKIN_SIZE);
    for (int t = 0; t < SKIN_SIZE; t++) {
        for (int s = 0; s < SKIN_SIZE; s++) {
            const Tint tint = SkinTint(s, t);
            skin.At(s, t) = ShadeIndex(tint.ramp, tint.light);
        }
    }
    return skin;
}

} // namespace

formats::SkinPoint SkinPointOf(Material material, float lit, float along) {
    const int tile = static_cast<int>(material);
    // Teal is tile 5, in column 1 and row 1. A `lit` of 0.5 gives s = 64 + 5 + 26 = 95, and an
    // `along` of 1 gives t = 64 + 5 + 53 = 122.
    return {tile % TILES_ACROSS * TILE_SIZE + MARGIN + static_cast<int>(Saturate(lit) * TILE_SPAN),
            tile / TILES_ACROSS * TILE_SIZE + MARGIN + static_cast<int>(Saturate(along) * TILE_SPAN)};
}

// The inverse of SkinPointOf. In the margin `lit` and `along` are clamped, which carries the
// shading of the tile's edge outward.
Tint SkinTint(int s, int t) {
    const int tile = t / TILE_SIZE * TILES_ACROSS + s / TILE_SIZE;
    // The two tiles past the last material repeat its finish instead of reading beyond the table.
    const Finish& finish = FINISHES[std::min<size_t>(tile, std::size(FINISHES) - 1)];
    const float lit = Saturate(static_cast<float>(s % TILE_SIZE - MARGIN) / TILE_SPAN);
    const float along = Saturate(static_cast<float>(t % TILE_SIZE - MARGIN) / TILE_SPAN);

    const float mottle = Fractal(lit, along, 7, 3, tile) - 0.5f + 0.25f * (Hash(s, t, 1) - 0.5f);
    // A bright streak centred on 0.86 and a weaker dark one on 0.5. Brass without its grain has a
    // light of 0.66 + 0.28 = 0.94 at the first and 0.51 - 0.11 = 0.40 at the second.
    const float glint = SmoothStep(0.14f, 0, std::abs(lit - 0.86f)) - 0.4f * SmoothStep(0.16f, 0, std::abs(lit - 0.5f));
    return {finish.ramp, Mix(finish.shadow, finish.highlight, lit) + finish.grain * mottle + finish.shine * glint -
                             finish.fade * along};
}

const formats::IndexedImage& Skin() {
    // Painted on the first call and kept until the program ends, so the reference stays valid.
    static const formats::IndexedImage skin = PaintSkin();
    return skin;
}

} // namespace sample
