// The 3D renderer: its start-up, the start of a level, and the drawing of the view.
#include "renderer/renderer.h"

#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/numbers.h"
#include "effects/glow.h"
#include "effects/particles.h"
#include "platform/clock.h"
#include "renderer/cvars.h"
#include "renderer/efrags.h"
#include "renderer/fog.h"
#include "renderer/hooks.h"
#include "renderer/level/brush_models.h"
#include "renderer/level/layers.h"
#include "renderer/level/lightmaps.h"
#include "renderer/level/liquid_effects.h"
#include "renderer/level/mirrors.h"
#include "renderer/level/surface_effects.h"
#include "renderer/lights.h"
#include "renderer/models/alias_models.h"
#include "renderer/scene.h"
#include "resources/cvars.h"
#include "resources/model.h"
#include "server/server.h"
#include "world/scene.h"

#include <GL/gl.h>

namespace {

// Registers the renderer's settings and commands, prepares each level and draws the view.
// R_BeginMap publishes render_world_model as its last step, and R_RenderView refuses to draw until
// that and cl.world_model are both set. A view runs from the clear through frame preparation, the
// scene, its mirrors and the weapon to the blends over the whole picture. Drawing is batched, so
// the code flushes before it changes GL state directly.
constexpr double WEAPON_DEPTH_SHARE = 0.3; // keeps the weapon from poking into walls
constexpr float MIN_BRIGHTNESS = 0.2f;
constexpr float VEIL_DISTANCE = 10, VEIL_REACH = 100;
constexpr Blend BLEND_BRIGHTEN{BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha}; // multiplies by 2 - alpha
constexpr int TIMED_FRAMES = 128;

// The world that R_BeginMap prepared.
const Model* render_world_model = nullptr;

// render_world_model is null from the start of R_BeginMap until its end. A drawing command in the
// level's settings file, such as timerefresh, therefore ends in this error and does not meet a
// half-prepared level.
void RequireWorld() {
    if (!render_world_model || !cl.world_model)
        Host_Error("R_RenderView: NULL worldmodel");
}

void R_ClearViewBuffers(bool with_mirrors) {
    const bool clears_color = gl_clear.IsOn() || (gl_wireonly.IsOn() && !with_mirrors);
    // What is still batched belongs to the picture before the clear, so it has to reach GL first.
    Batch_Flush();
    glClear(GL_DEPTH_BUFFER_BIT | (clears_color ? GL_COLOR_BUFFER_BIT : 0));
    if (gl_dither.IsOn())
        glEnable(GL_DITHER);
}

void R_DrawWeaponModel(DepthRange depth) {
    ClientEntity& weapon = cl.view_model;
    if (!r_drawviewmodel.IsOn() || r_norefresh.IsOn() || chase_active.IsOn() || CL_HasItem(BIT_INVISIBILITY) ||
        cl.stats[STAT_HEALTH] <= 0 || !weapon.model || weapon.model->type != ModelType::Alias)
        return;
    // The weapon shares the player entity's alpha and scale. They are copied on each draw and
    // settled afterwards, because the copied values may be unset or out of range.
    weapon.alpha = CL_ViewEntity().alpha;
    weapon.scale = CL_ViewEntity().scale;
    R_SettleAlphaAndScale(weapon);

    // The weapon gets the nearest 30% of the current range: 0 to 1 becomes 0 to 0.3. The full
    // range must come back afterwards, or whatever is drawn next would be squeezed as well.
    R_SetDepthRange({depth.near_end, depth.near_end + (depth.far_end - depth.near_end) * WEAPON_DEPTH_SHARE});
    R_DrawAliasEntity(weapon, AliasRole::Weapon);
    R_SetDepthRange(depth);
}

// A quad over the whole view.
void DrawVeil(Blend blend, Color color) {
    // In eye space the quad stands 10 units ahead and reaches 100 to each side, which covers about
    // 84 degrees either way from the centre. The eye matrix stays loaded, so anything placed in
    // the world after this needs the view matrices again.
    R_LoadEyeMatrix();
    Batch_Begin(Primitive::Quads, {.blend = blend, .depth_test = false, .fog = false, .cull = false});
    Batch_Color(color);
    Batch_Vertex(VEIL_DISTANCE, VEIL_REACH, VEIL_REACH);
    Batch_Vertex(VEIL_DISTANCE, -VEIL_REACH, VEIL_REACH);
    Batch_Vertex(VEIL_DISTANCE, -VEIL_REACH, -VEIL_REACH);
    Batch_Vertex(VEIL_DISTANCE, VEIL_REACH, -VEIL_REACH);
    Batch_End();
}

// A lower value of `brightness` is brighter.
void R_DrawBrightnessDim() {
    // The clamped value is written back to the setting itself, so an out-of-range brightness stays
    // corrected.
    brightness.value = Com_Clamp(brightness.value, MIN_BRIGHTNESS, 1.0f);
    if (brightness.value < 1) {
        // Two veils multiply their effect. With brightness 0.5 and dbrightness 0 each one scales
        // the picture by 1.5, together by 2.25.
        DrawVeil(BLEND_BRIGHTEN, {.a = brightness.value + dbrightness.value});
        DrawVeil(BLEND_BRIGHTEN, {.a = brightness.value + dbrightness.value});
    }
}

void R_DrawViewBlend(Color view_blend) {
    if (view_blend.a != 0)
        DrawVeil(BLEND_ALPHA, view_blend);
    // The brightness veils come after the tint, so they brighten the tinted picture.
    R_DrawBrightnessDim();
}

// The flush and glFinish complete the drawing meant for the old buffer before the switch. They
// also make the second call in R_TimeRefreshCommand wait for the last view, so that its cost is in
// the measured time.
void DrawInto(GLenum buffer) {
    Batch_Flush();
    glFinish();
    glDrawBuffer(buffer);
}

void R_TimeRefreshCommand() {
    RequireWorld();
    DrawInto(GL_FRONT);
    const double start_time = Sys_Seconds();
    for (int frame = 0; frame < TIMED_FRAMES; frame++) {
        // Each view turns by 360 / 128 = 2.8125 degrees, so the 128 views make one full circle.
        // They go to the front buffer and need no swap between them.
        view_def.angles[YAW] = static_cast<float>(frame) * 360 / TIMED_FRAMES;
        R_RenderView();
    }
    DrawInto(GL_BACK);
    const double seconds = Sys_Seconds() - start_time;
    Con_Write("%f seconds (%f fps)\n", seconds, TIMED_FRAMES / seconds);
    GL_PresentFrame();
}

// False when a command ended the level, or went on to another.
bool RunLevelSettings() {
    // The number is remembered because a command may connect to another game. By then
    // cl.world_model can be set again, and only the changed number shows that it is a different
    // level.
    const int connection_number = cl_persist.connection_number;
    const std::string file = Com_Format("maps/cfgs/%s.cfg", sv_state.active ? sv_state.name.c_str() : "");
    Cbuf_AddText("exec " + Com_AsOneWord(file) + "\n");
    // The lines run here and now, so the settings are in force before R_BeginMap prepares anything
    // that depends on them.
    Cbuf_RunLines();
    return cl.world_model && CL_IsConnected() && cl_persist.connection_number == connection_number;
}

} // namespace

void R_SetupRenderer() {
    Cmd_AddCommands({{"timerefresh", R_TimeRefreshCommand},
                     {"pointfile", R_PointfileCommand},
                     {"loadzone", R_LoadZoneCommand},
                     {"savezone", R_SaveZoneCommand},
                     {"zone", R_ZoneCommand},
                     {"auto2zone", R_Auto2ZoneCommand}});
    Cvar_RegisterVariables({&r_norefresh,       &r_drawviewmodel, &r_shadows,
                            &r_wateralpha,      &r_dynamic,       &r_mirroralpha,
                            &r_novis,           &r_speeds,        &gl_finish,
                            &gl_clear,          &gl_nocolors,     &gl_keeptjunctions,
                            &gl_doubleeys,      &gl_fogenable,    &gl_fogstart,
                            &gl_fogend,         &gl_fogred,       &gl_fogblue,
                            &gl_foggreen,       &centerfade,      &sbar_alpha,
                            &sbar_weaponsalpha, &con_alpha,       &r_wave,
                            &gl_glows,          &r_bobbing,       &gl_envmap,
                            &gl_caustics,       &gl_fbr,          &skybox_spin,
                            &mapshots,          &gl_showpolys,    &gl_wireframe,
                            &gl_wireonly,       &gl_particles,    &print_center_to_console,
                            &gl_particle_fire,  &gl_particledumb, &r_staticfx,
                            &r_dosky,           &watermap,        &fpscroak,
                            &gl_cull,           &gl_sun_x,        &gl_sun_y,
                            &gl_sun_z,          &gl_sun,          &r_ambient,
                            &r_ambient2,        &gl_xrayblast,    &gl_emulatesoftwaremode,
                            &gl_smallparticles, &gl_themefolder,  &gl_decalfolder,
                            &gl_detail,         &gl_fontalt,      &gl_dither,
                            &gl_detailscale,    &zone_foggreen,   &zone_fogblue,
                            &zone_fogred,       &zone_speed,      &zone_enable,
                            &zone_start,        &zone_end,        &extra_fx,
                            &mod_zwater,        &gl_geocaustics});
    R_GlowPoolInit();
    R_ParticlePoolInit();
    R_LoadAutoGrass();
    R_LoadLayerTextures();
}

bool R_BeginMap() {
    // Cleared before the settings run, and left null when they end the level, so that R_RenderView
    // cannot draw with the state of the former one.
    render_world_model = nullptr;
    if (!RunLevelSettings())
        return false;

    R_ResetLightStyles();
    R_ClearEfrags();
    R_ForgetVisibleLeaves();
    // The leaf belonged to the former level, and R_PrepareViewFrame has to find a new one before
    // R_RenderView reads its contents.
    view_leaf = nullptr;
    R_ParticlePoolReset();
    R_GlowPoolReset();
    R_ResetLiquidEffects();
    R_PrepareMapLightmaps();
    renderer_hooks.clear_screen_pics();
    // Set last, since a non-null value tells RequireWorld that the preparation is complete.
    render_world_model = cl.world_model;
    return true;
}

void R_RenderView() {
    RequireWorld();
    r_mirroralpha.value = Com_Clamp(r_mirroralpha.value, 0.0f, 1.0f);
    // An r_mirroralpha of 1 means opaque mirrors, drawn as ordinary surfaces. Below 1 the scene
    // starts in a part of the depth range that leaves room for the mirrors' pass.
    const bool with_mirrors = r_mirroralpha.value < 1;
    const DepthRange depth = with_mirrors ? DEPTH_BEFORE_MIRRORS : DepthRange{};
    if (gl_finish.IsOn())
        glFinish();
    R_ClearViewBuffers(with_mirrors);
    R_SetDepthRange(depth);
    // The player's own entity must join the list before the scene is drawn, because R_DrawScene
    // takes its entities from there.
    if (firstperson.IsOn())
        visible_entities.Add(CL_ViewEntity());

    R_PrepareViewFrame();
    const Color view_blend = renderer_hooks.tint_view(view_leaf->contents);
    // The scene is drawn first, as the argument; the mirror surfaces it left open then go to
    // R_DrawMirrors. The weapon follows and so lies over both.
    R_DrawMirrors(R_DrawScene(ViewFlip::None));
    R_DrawWeaponModel(depth);
    if (!r_norefresh.IsOn())
        R_DrawViewBlend(view_blend);

    Batch_Flush();
    Batch_EnableFog(false);
    Batch_EnableCulling(false);
}
