// Turns recipes into particles.
#include "effects/generators/recipe.h"

#include "resources/palette.h"
#include "world/client_state.h"

namespace {

// R_Emit copies a finished recipe into a particle from the pool; the other functions help the
// generators to choose what goes into one.
constexpr Rgb RGB_BUBBLE{127, 127, 255};

} // namespace

bool R_Emit(const Recipe& recipe) {
    Particle* particle = R_ParticleAlloc();
    // Callers that emit many particles stop at this false.
    if (!particle)
        return false;
    // Fields are copied one by one, so a field added to Recipe has no effect until it gets a line
    // here.
    particle->texture = recipe.look.texture;
    particle->size = recipe.look.size;
    particle->alpha = recipe.look.alpha;
    particle->color = recipe.look.color;
    particle->additive = recipe.look.additive;
    particle->type = recipe.fate.type;
    particle->die = cl.time + recipe.fate.life;
    particle->color_mode = recipe.fate.color_mode;
    particle->origin = recipe.origin;
    particle->velocity = recipe.velocity;
    particle->bounce = recipe.bounce;
    particle->scale = recipe.scale;
    particle->end = recipe.target.end;
    particle->haze = recipe.target.haze;
    particle->flare_size = recipe.target.flare_size;
    return true;
}

bool R_IsInLiquid(Vec3 point) {
    return R_IsLiquid(R_ContentsAt(point));
}

Recipe R_BubbleIf(bool in_liquid, Recipe recipe) {
    if (in_liquid) {
        recipe.look = Blended(particle_textures.bubble, recipe.look.size, recipe.look.alpha, RGB_BUBBLE);
        recipe.fate.type = PT_BUBBLE;
        recipe.bounce = 0;
    }
    return recipe;
}

Rgb R_PaletteColor(int first, int mask) {
    // The cast back to a byte does the wrapping: from 254 with a mask of 3, the entries are 254,
    // 255, 0 and 1.
    const Texel entry = vid_palette_rgba[static_cast<uint8_t>(static_cast<uint8_t>(first) + (Com_Random() & mask))];
    return {entry.r, entry.g, entry.b};
}
