// Effects along a segment: arcs of lightning, and spirals.
#include "core/math.h"
#include "effects/generators/recipe.h"

namespace {

// Longer than any segment between two points of a message; it bounds the work that a wild one can cause.
constexpr float MAX_LINE_LENGTH = 16384;
constexpr int FLAME_STREAM_COLORS = 208;

// Takes steps from the start of a segment, handing each point and the spiral's spoke there to `visit`, until
// that returns false.
template <class Visit>
void WalkSpiral(Vec3 start, Vec3 end, Vec3 angles, float step, float roll_per_step, Visit visit) {
    Vec3 direction = end - start;
    for (float left = Com_Clamp(Math_Normalize(direction), 0.0f, MAX_LINE_LENGTH); left > 0; left -= step) {
        if (!visit(start, Math_AnglesToVectors(angles).right))
            return;
        angles[ROLL] += roll_per_step;
        start += direction * step;
    }
}

Recipe Ribbon(Look look, Fate fate, Vec3 start, Vec3 end) {
    return {.look = look, .fate = fate, .origin = start, .bounce = SLIDES, .target = {end, Haze::Beam}};
}

} // namespace

void R_FxZingArc(Vec3 start, Vec3 end) {
    R_Emit(3, [&] {
        return Ribbon(Additive(ZingTexture(), Between(4, 6), 255, Either(RGB_BLUE_FLAME, RGB_WHITE)),
                      {PT_STATIC, 0.01f, ColorMode::Zing}, start, end);
    });
}

void R_FxSparkLine(Vec3 start, Vec3 end) {
    R_Emit(3, [&] {
        return Ribbon(Additive(particle_textures.bparticle, 1, 255, RGB_WHITE), {PT_STATIC, 0.1f}, start, end);
    });
}

void CL_ZingArcLine(Vec3 from, Vec3 to) {
    const auto step = [] { return Between(2, 160); };
    Vec3 direction = to - from, checkpoint = from;
    const float length = Com_Clamp(Math_Normalize(direction), 0.0f, MAX_LINE_LENGTH);
    for (float walked = step(); walked < length; walked += step()) {
        if (Com_Chance(10)) {
            const Vec3 position = from + direction * walked;
            R_FxZingArc(checkpoint, position);
            checkpoint = position;
        }
    }
    R_FxZingArc(to, checkpoint);
}

void R_FxLineRailSpiral(Vec3 start, Vec3 end, Vec3 angles) {
    std::optional<Vec3> previous;
    WalkSpiral(start, end, angles, 8, 6, [&](Vec3 center, Vec3 spoke) {
        const Vec3 point = center + spoke * 6;
        if (previous)
            CL_ZingArcLine(*previous, point);
        previous = point;
        return true;
    });
}

void R_FxLineFlameStream(Vec3 start, Vec3 end, Vec3 angles) {
    WalkSpiral(start, end, angles, 1, 5, [](Vec3 center, Vec3 spoke) {
        return R_Emit({.look = Additive(particle_textures.flama, 4, 250, R_PaletteColor(FLAME_STREAM_COLORS, 7)),
                       .fate = {PT_FADE, 55},
                       .origin = center + spoke,
                       .velocity = spoke * 80});
    });
}
