// Poses the meshes frame by frame and writes them as MDL, MD2 and sprite files.
#include "sample/models/models.h"

#include "formats/sprite.h"
#include "sample/catalog.h"
#include "sample/models/figures.h"
#include "sample/models/props.h"

namespace sample {

namespace {

constexpr int LEAVES_ROCKET_TRAIL = 1;
// This and the rocket trail are bits of the flags in the MDL header, which the engine acts on by
// itself.
constexpr int SPINS = 8;
constexpr int RANDOM_PHASE = 1;
constexpr int FACES_THE_VIEW = 2, FACES_ITS_OWN_WAY = 3;

constexpr int CYCLE_LENGTH = 12;
constexpr int WISP_SIZE = 32, SIGIL_SIZE = 96;
// The MD2 refers to its skin by this path, so the picture must be packed under the same name.
constexpr const char* ORRERY_SKIN = "progs/orrery.pcx";

using Meshes = std::vector<Mesh>;

// Calls the figure with each frame number from 0, so `count` has to be the end of its last
// animation.
Meshes Frames(Mesh (*figure)(int), int count) {
    Meshes meshes;
    for (int frame = 0; frame < count; frame++)
        meshes.push_back(figure(frame));
    return meshes;
}

// The phase stops one step short of 1, because the first frame follows the last: 12 frames end at
// 11/12.
Meshes Cycle(Mesh (*prop)(float), int count) {
    Meshes meshes;
    for (int frame = 0; frame < count; frame++)
        meshes.push_back(prop(static_cast<float>(frame) / count));
    return meshes;
}

std::vector<formats::Pose> Poses(const Meshes& meshes) {
    std::vector<formats::Pose> poses;
    // The number of poses so far makes the name, so they run from "frame0" upward.
    for (const Mesh& mesh : meshes)
        poses.push_back({"frame" + std::to_string(poses.size()), mesh.vertices});
    return poses;
}

// Triangles and skin points come from this one mesh and serve all poses. The meshes of a model
// must therefore agree in the number and order of their vertices.
formats::Mdl WithoutFrames(const Mesh& mesh) {
    formats::Mdl model;
    model.skins.push_back({{Skin()}});
    model.skin_points = mesh.skin_points;
    for (const formats::Triangle& triangle : mesh.triangles)
        model.triangles.push_back({triangle});
    return model;
}

// The game logic chooses the frame.
Bytes Model(const Meshes& meshes, int flags = 0) {
    formats::Mdl model = WithoutFrames(meshes[0]);
    model.flags = flags;
    // Each pose becomes a frame of its own here, while LoopingModel puts them all into one. The
    // list must not be empty, since the first mesh supplies the triangles.
    for (const formats::Pose& pose : Poses(meshes))
        model.frames.push_back({{pose}});
    return formats::WriteMdl(model);
}

// One frame group, which the engine plays by itself.
Bytes LoopingModel(const Meshes& meshes) {
    formats::Mdl model = WithoutFrames(meshes[0]);
    // Lets copies of the model start at different points of the loop, so that they don't move in
    // step.
    model.sync_type = RANDOM_PHASE;
    model.frames.push_back({Poses(meshes)});
    return formats::WriteMdl(model);
}

void AddOrrery(Game& game) {
    const Meshes meshes = Cycle(Orrery, ORRERY_TURN.count);
    game.packed[ORRERY_SKIN] = formats::WritePcx(Skin(), GamePalette());
    game.packed[MODEL_ORRERY] = formats::WriteMd2(
        {SKIN_SIZE, SKIN_SIZE, {ORRERY_SKIN}, meshes[0].skin_points, meshes[0].triangles, Poses(meshes)});
}

// 1 at the centre and about 0.37 at `radius`. The distance is squared, so a negative one works
// too, as in Sigil's orbits.
float Glow(float distance, float radius) {
    return std::exp(-distance * distance / (radius * radius));
}

// The light at a point of a sprite's disc, which fades out at the rim.
Texel GlyphLight(Vec3 point, float light) {
    // The second value is untouched by the rim up to 0.8 of the disc's radius and reaches 0 at its
    // edge, so nothing is cut off by the square picture.
    return {Shade(Ramp::Glyph, 0.45f + 0.5f * light).color, Saturate(light) * SmoothStep(1, 0.8f, Length(point)), true};
}

Vec3 OnCircle(float turns, float radius) {
    return Vec3{std::cos(TAU * turns), std::sin(TAU * turns), 0} * radius;
}

// A pulsing core with three motes circling it.
Texel Wisp(Vec3 point, float phase) {
    float light = Glow(Length(point), 0.24f + 0.03f * std::sin(TAU * phase)) + 0.4f * Glow(Length(point), 0.55f);
    // In one cycle a mote covers a third of the circle and ends where the next one began, so the
    // loop closes although no mote goes all the way round.
    for (int mote = 0; mote < 3; mote++)
        light += Glow(Length(point - OnCircle((phase + mote) / 3, 0.62f)), 0.075f);
    return GlyphLight(point, light);
}

// Three orbits, each with one more planet than the one inside it.
Texel Sigil(Vec3 point, float /*phase*/) {
    float light = 0.25f * Glow(Length(point), 0.7f);
    for (int orbit = 1; orbit <= 3; orbit++) {
        const float radius = 0.26f * orbit;
        // Measures the distance from the circle instead of the centre, which draws a thin line at
        // radius 0.26, 0.52 or 0.78.
        light += 0.6f * Glow(Length(point) - radius, 0.015f);
        // A float counter keeps `planet / orbit` from being an integer division. Adding the radius
        // starts each orbit at another angle, so the planets don't line up.
        for (float planet = 0; planet < orbit; planet++)
            light += Glow(Length(point - OnCircle(planet / orbit + radius, radius)), 0.06f);
    }
    return GlyphLight(point, light);
}

// The sprite's own pictures have hard edges; the engine prefers the soft images beside it.
void AddSprite(Game& game, const std::string& name, int type, int size, int frames, Texel (*shade)(Vec3, float)) {
    formats::SpriteFrame group;
    for (int frame = 0; frame < frames; frame++) {
        const float phase = static_cast<float>(frame) / frames;
        // Painted at twice the size: the PNG keeps all of it, the sprite's picture is shrunk from
        // it. The shader sees coordinates from -1 to 1 with the centre at 0.
        const Canvas canvas = Paint(2 * size, 2 * size, [&](float u, float v) {
            return shade({2 * u - 1, 2 * v - 1, 0}, phase);
        });
        group.pictures.push_back({Quantize(Shrink(canvas, 2))});
        // The extension gives way to the frame's number, so "a/b.spr" gets "a/b_0.png",
        // "a/b_1.png" and so on.
        game.packed[name.substr(0, name.rfind('.')) + "_" + std::to_string(frame) + ".png"] =
            formats::WritePng(ToRgba(canvas));
    }
    game.packed[name] = formats::WriteSprite({{group}, type});
}

// The client asks for these by name.
void AddBeams(formats::Files& files) {
    // The braces make a list of one mesh, hence a model with a single frame.
    files["progs/bolt.mdl"] = Model({Lightning(Material::Fire, 1)});
    files["progs/bolt2.mdl"] = Model({Lightning(Material::Glyph, 2)});
    files["progs/bolt3.mdl"] = Model({Lightning(Material::Glyph, 3)});
    files["progs/beam.mdl"] = Model({Chain()});
    files["progs/star2.mdl"] = Model({Star()});
}

} // namespace

void AddModels(Game& game) {
    formats::Files& files = game.packed;
    // The end of the death animation serves as the total number of frames, so death must stay last
    // in the catalogue for both figures.
    files[MODEL_PLAYER] = Model(Frames(Player, PLAYER_DEATH.End()));
    files[MODEL_SENTINEL] = Model(Frames(Sentinel, SENTINEL_DEATH.End()));
    files[MODEL_VIEW_SCATTER] = Model(Cycle(ScatterGunInView, WEAPON_FIRE.End()));
    files[MODEL_VIEW_LAUNCHER] = Model(Cycle(LauncherInView, WEAPON_FIRE.End()));
    files[MODEL_HEALTH] = Model({HealthFlask()}, SPINS);
    files[MODEL_ARMOR] = Model({Breastplate()}, SPINS);
    files[MODEL_SHELLS] = Model({ShellBox()}, SPINS);
    files[MODEL_ROCKETS] = Model({RocketRack()}, SPINS);
    files[MODEL_LAUNCHER] = Model({Launcher()}, SPINS);
    files[MODEL_ROCKET] = Model({Rocket()}, LEAVES_ROCKET_TRAIL);
    // Two names for the same bytes; the model is built once.
    files[MODEL_TORCH] = files[MODEL_SCONCE] = LoopingModel(Cycle(Torch, CYCLE_LENGTH));
    // Twice the usual cycle, as 24 separate frames and not as a group that plays by itself.
    files[MODEL_GRASS] = Model(Cycle(GrassTuft, 2 * CYCLE_LENGTH));
    AddBeams(files);
    AddOrrery(game);
    AddSprite(game, MODEL_WISP, FACES_THE_VIEW, WISP_SIZE, CYCLE_LENGTH, Wisp);
    // Sigil ignores the phase, so one frame is enough.
    AddSprite(game, MODEL_SIGIL, FACES_ITS_OWN_WAY, SIGIL_SIZE, 1, Sigil);
}

} // namespace sample
