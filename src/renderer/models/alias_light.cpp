// The light on an alias entity.
#include "renderer/models/alias_light.h"

#include "core/numbers.h"
#include "renderer/lights.h"
#include "world/scene.h"

namespace {

constexpr float DARKEST_SHADE = 0.7f, BRIGHTEST_SHADE = 1.99f;
constexpr float DEGREES_PER_STEP = 360.0f / SHADE_YAW_STEPS;
constexpr float LIGHT_SCALE = 0.005f;

// The light stands still in the world, so in the model's own frame it turns against the yaw.
ShadeRow ComputeShadeRow(float yaw) {
    const float radians = -yaw * DEGREES_TO_RADIANS;
    const Vec3 toward_light = Normalized({std::cos(radians), std::sin(radians), 1});
    ShadeRow row;
    for (size_t normal = 0; normal < row.size(); normal++) {
        const float facing = Dot(vertex_normals[normal], toward_light);
        row[normal] = 1 + facing * (facing > 0 ? BRIGHTEST_SHADE - 1 : 1 - DARKEST_SHADE);
    }
    return row;
}

const ShadeRow& ShadeRowOfStep(float step) {
    static const auto shade_dots_table = [] {
        std::array<ShadeRow, SHADE_YAW_STEPS> table;
        for (size_t i = 0; i < table.size(); i++)
            table[i] = ComputeShadeRow(static_cast<float>(i) * DEGREES_PER_STEP);
        return table;
    }();
    return shade_dots_table[static_cast<unsigned>(Com_TruncateToInt(step)) % SHADE_YAW_STEPS];
}

Vec3 DynamicLightAt(Vec3 point) {
    Vec3 sum;
    for (const DynamicLight& light : dynamic_lights) {
        if (light.IsAlive())
            sum += light.color * std::max(light.radius - Length(point - light.origin), 0.0f);
    }
    return sum;
}

} // namespace

ShadeRow R_ShadeRowAt(float yaw) {
    const float step = yaw / DEGREES_PER_STEP;
    const ShadeRow &above = ShadeRowOfStep(std::ceil(step)), &below = ShadeRowOfStep(std::floor(step));
    const float shade_angle_fraction = std::ceil(step) - step;
    ShadeRow row;
    for (size_t normal = 0; normal < row.size(); normal++)
        row[normal] = above[normal] + (below[normal] - above[normal]) * shade_angle_fraction;
    return row;
}

Vec3 R_UpdateEntityLight(ClientEntity& entity) {
    const Vec3 light = (R_SampleLightAt(entity.origin) + DynamicLightAt(entity.origin)) * LIGHT_SCALE;
    // A temporary entity is new in every frame, and would never get more than half of its light.
    const bool is_new = entity.light_offset == Vec3{};
    entity.light_offset = is_new || light == Vec3{} ? light : (light + entity.light_offset) / 2;
    return entity.light_offset;
}
