// Fountains and splashes, which start from a grid.
#include "effects/generators/recipe.h"

namespace {

// Gives every particle a number, finds its cell in a square or cubic grid from that number alone,
// and derives its start and velocity from the cell. No state passes from one particle to the next.
// Where the counted R_Emit does the loop, an empty pool leaves out the cells with the highest
// numbers.
constexpr int FOUNTAIN_SIDE = 4, LAVA_SIDE = 32, TELEPORT_SIDE = 8;

// The cell of that number, in a grid whose middle is 0.
float Cell(int number, int side) {
    // With a side of 4, the numbers 0 to 3 give -2, -1, 0 and 1, and 4 starts again at -2. For a
    // row or layer, callers divide the number by the side first.
    const int middle = side / 2;
    return static_cast<float>(number % side - middle);
}

float Gust() {
    return Bits(0x71);
}

// Away from the middle of the grid, the faster the further out.
float Outward(float cell) {
    // The factor of 8 keeps neighbouring cells apart, since the random part is at most 7: cell -1
    // gives -8 to -1, and cell 0 gives 0 to 7. The gust then scales that and can be 0.
    return Gust() * (8 * cell + Bits(7));
}

struct Fountain {
    int scatter_mask;
    float spread, lift, life;
};

Recipe FogJet(Vec3 point, int number, const Fountain& fountain, float size, float alpha, Rgb color) {
    // Number 7 is row 1, column 3, so i is -1 and j is 1, and the jet starts from (-10, 10, 0)
    // before the scatter.
    const float i = Cell(number / FOUNTAIN_SIDE, FOUNTAIN_SIDE), j = Cell(number, FOUNTAIN_SIDE);
    return {.look = Additive(particle_textures.smoke[2], size, alpha, color),
            .fate = {Either(PT_FADE_GROW, PT_FALL_FADE), fountain.life},
            .origin = point + Vec3{i, j, i + j} * 10 + BitsXY(fountain.scatter_mask, 0, Bits(7)),
            .velocity = {Outward(j) * fountain.spread, Outward(i) * fountain.spread,
                         Outward(i + j) * 0.02f + fountain.lift},
            .bounce = SLIDES};
}

} // namespace

void R_FxFogMakerLite(Vec3 point) {
    constexpr Fountain FOUNTAIN{.scatter_mask = 0x11, .spread = 0.003f, .lift = 120, .life = 35};
    // The flip is part of the loop's condition, so the first failure ends the whole call. Half of
    // the calls emit nothing, a quarter stop after one jet, and the low cells are filled most
    // often.
    for (int number = 0; number < FOUNTAIN_SIDE * FOUNTAIN_SIDE && Flip(); number++)
        R_Emit(FogJet(point, number, FOUNTAIN, 6, 221, {255, 222, 222}));
}

void R_FxFogMaker(Vec3 point) {
    constexpr Fountain FOUNTAIN{.scatter_mask = 0x1B, .spread = 0.05f, .lift = 220, .life = 1345};
    R_Emit(FOUNTAIN_SIDE * FOUNTAIN_SIDE, [&](int number) {
        return FogJet(point, number, FOUNTAIN, 45, 200, Either({222, 222, 222}, RGB_BLUE_FLAME));
    });
}

void R_FxSplashLava(Vec3 point) {
    R_Emit(LAVA_SIDE * LAVA_SIDE, [&](int number) -> Recipe {
        const float x = Cell(number, LAVA_SIDE), y = Cell(number / LAVA_SIDE, LAVA_SIDE);
        return {.look = Additive(DotTexture(), 2, 200, {163, 39, 11}),
                .fate = {PT_DRIFT, 5},
                .origin = point + Vec3{x, y, 0} * 8 + BitsXY(7, 0, Bits(63)),
                .velocity = {Outward(x), Outward(y), Gust() * 256}};
    });
}

void R_FxSplashTeleport(Vec3 point) {
    constexpr int SIDE = TELEPORT_SIDE;
    R_Emit(SIDE * SIDE * SIDE, [&](int number) -> Recipe {
        // The number is read as three digits in base 8: 83 is 1, 2, 3, which gives the cells -3,
        // -2, -1 and an offset of (-12, -8, -4). The velocity reuses the offset, so the cube
        // bursts outwards.
        const Vec3 offset = Vec3{Cell(number / (SIDE * SIDE), SIDE), Cell(number / SIDE, SIDE), Cell(number, SIDE)} * 4;
        return {.look = Additive(particle_textures.bolt, Between(1, 10), Between(100, 200), RGB_WHITE),
                .fate = {PT_FALL_FADE, 1},
                .origin = point + offset + BitsXYZ(7),
                .velocity = offset * 2 + JitterXY(16, 24 + Bits(31))};
    });
}
