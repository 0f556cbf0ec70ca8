// The quads that particles and flares are drawn as.
#pragma once

#include "effects/rgb.h"
#include "platform/batch.h"
#include "world/view.h"

// Clockwise from the top right corner.
inline void R_DrawEffectQuad(const DrawState& state, Rgb color, uint8_t alpha, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    constexpr float PER_BYTE = 1.0f / 255;
    Batch_Begin(Primitive::Quads, state);
    Batch_Color({color.r * PER_BYTE, color.g * PER_BYTE, color.b * PER_BYTE, alpha * PER_BYTE});
    Batch_Vertex(a, 0, 1);
    Batch_Vertex(b, 0, 0);
    Batch_Vertex(c, 1, 0);
    Batch_Vertex(d, 1, 1);
    Batch_End();
}

// A quad that faces the view, stretched by `size` along the world's axes.
inline void R_DrawBillboard(const DrawState& state, Rgb color, uint8_t alpha, Vec3 origin, Vec3 size) {
    constexpr float HALF_WIDTH = 0.75f;
    const Vec3 rising = Scaled(view_right + view_up, size) * HALF_WIDTH;
    const Vec3 falling = Scaled(view_right - view_up, size) * HALF_WIDTH;
    const Vec3 reach = Max(Max(rising, -rising), Max(falling, -falling));
    if (!R_BoxOutsideFrustum(origin - reach, origin + reach))
        R_DrawEffectQuad(state, color, alpha, origin + rising, origin + falling, origin - rising, origin - falling);
}
