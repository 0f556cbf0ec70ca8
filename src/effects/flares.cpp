// The table of flares, and the drawing of flares and halos.
#include "effects/flares.h"

#include "effects/billboard.h"
#include "effects/fan.h"
#include "effects/particle_textures.h"
#include "resources/model.h"
#include "world/client_trace.h"
#include "world/entity.h"

namespace {

// Flares wait in a fixed table until Flare_DrawAll shows them. The three Add functions end in
// Flare_AddTextured, which fills a free record, and drawing frees each record that isn't
// persistent. Model halos bypass the table and are drawn at once as a fan.
constexpr int HALO_SIDES = 16;
// One plus One adds the colour to the scene unscaled, so the black rim of a halo leaves no edge.
constexpr DrawState HALO_STATE{
    .blend = {BlendFactor::One, BlendFactor::One}, .depth_write = false, .fog = false, .cull = false};

// A lamp's halo grows brighter with the distance.
constexpr Vec3 LAMP_HALO_OFFSET{0, 0, 4}, LAMP_HALO_TINT{1, 0.7f, 0.4f};
// At a distance of 1024 the tint is scaled by 0.75, which gives 0.75, 0.525 and 0.3; at 512 it is
// half of that.
constexpr float LAMP_HALO_GAIN = 0.75f / 1024;

std::array<Flare, MAX_FLARES> flares;

// Searches from the end, so an empty table fills from index 126 downward. Null means that all
// records are in use.
Flare* Flare_FindFreeSlot() {
    const auto slot = std::find_if(flares.rbegin(), flares.rend(), [](const Flare& flare) { return !flare.active; });
    return slot == flares.rend() ? nullptr : &*slot;
}

void Flare_DrawOne(const Flare& flare) {
    const bool has_depth = flare.type == FlareType::DepthTested;
    // Other types go without the depth test in the main view, because Flare_DrawAll has already
    // settled whether they show. In a mirror pass every flare is depth tested.
    const DrawState state{.texture = flare.texture,
                          .env = TexEnv::Modulate,
                          .blend = BLEND_ADD,
                          .depth_test = has_depth || in_mirror_pass,
                          .depth_write = has_depth,
                          .fog = false,
                          .cull = false};
    R_DrawBillboard(state, flare.color, flare.alpha, flare.origin, Splat(static_cast<float>(flare.size)));
}

} // namespace

std::span<const Flare> Flare_Table() {
    return flares;
}

void Flare_ClearAll() {
    flares = {};
}

void Flare_AddTextured(Vec3 origin, int size, FlareType type, int alpha, Rgb color, int texture) {
    // The whole record is replaced, so nothing of an earlier flare stays behind. An alpha of 300
    // is stored as 44.
    if (Flare* flare = Flare_FindFreeSlot())
        *flare = {true, origin, size, type, static_cast<uint8_t>(alpha), color, texture};
}

void Flare_AddColored(Vec3 origin, int size, FlareType type, int alpha, Rgb color) {
    Flare_AddTextured(origin, size, type, alpha, color, particle_textures.fglow);
}

void Flare_AddWhite(Vec3 origin, int size, FlareType type, int alpha) {
    Flare_AddColored(origin, size, type, alpha, RGB_WHITE);
}

void Flare_DrawAll() {
    for (Flare& flare : flares) {
        if (!flare.active)
            continue;
        // Freed before the visibility test, so a one-time flare that is hidden now is dropped too
        // and doesn't appear later.
        flare.active = flare.type == FlareType::Persistent;
        // A fraction of exactly 1 means that the trace met nothing on its way. ThroughWalls is
        // checked first, which saves the trace.
        if (flare.type == FlareType::ThroughWalls || CL_TraceFraction(view_origin, flare.origin) == 1)
            Flare_DrawOne(flare);
    }
}

void R_DrawModelGlow(const ClientEntity& entity) {
    const Model& model = *entity.model;
    const float radius = model.glow_radius, distance = Length(entity.origin - view_origin);
    // The hub is drawn one radius nearer to the viewer, so at this range it could reach or pass
    // the eye.
    if (distance <= radius)
        return;
    const bool is_lamp = model.effect.code == MODELFX_GLOWHALO;
    const Vec3 origin = is_lamp ? entity.origin + LAMP_HALO_OFFSET : entity.origin;
    const Vec3 color = is_lamp ? LAMP_HALO_TINT * (LAMP_HALO_GAIN * distance) : model.glow_color;
    Fan<HALO_SIDES>().Draw(HALO_STATE, origin - view_forward * radius, {color.x, color.y, color.z}, origin, radius,
                           {0, 0, 0});
}
