// The discs that halos and glow particles are drawn as.
#pragma once

#include "platform/batch.h"
#include "world/view.h"

#include <array>
#include <numbers>

// A regular polygon that faces the view as it was when the fan was made.
template <int Sides>
class Fan {
public:
    Fan() {
        for (int k = 0; k < Sides; k++) {
            const float angle = -2 * std::numbers::pi_v<float> * static_cast<float>(k) / Sides;
            spokes[k] = view_right * std::cos(angle) + view_up * std::sin(angle);
        }
        spokes[Sides] = spokes[0];
    }

    void Draw(const DrawState& state, Vec3 hub, Color hub_color, Vec3 rim_center, float radius, Color rim_color) const {
        Batch_Begin(Primitive::TriangleFan, state);
        Batch_Color(hub_color);
        Batch_Vertex(hub);
        Batch_Color(rim_color);
        for (Vec3 spoke : spokes)
            Batch_Vertex(rim_center + spoke * radius);
        Batch_End();
    }

private:
    std::array<Vec3, Sides + 1> spokes;
};
