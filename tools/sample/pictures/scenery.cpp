// A night sky over mountains, seen both from the levels and behind the console.
#include "sample/pictures/pictures.h"

#include "sample/catalog.h"
#include "sample/pictures/drawing.h"
#include "sample/pictures/font.h"

namespace sample {

namespace {

// Computes a night scene as a function of view direction and stores the pictures made from it in
// the game's file tables. SkyColor lays mountain ranges over the Heavens, which add galaxy, stars,
// moon and cloud to a gradient. The sky box samples it through six cube faces, while Backdrop
// samples it through a curved projection and draws a building and a name on top. AddBackdrops
// derives the console and loading pictures from that one drawing. The grey surface layers are
// separate and use only noise and cells.
constexpr int SKY_SIZE = 512;
constexpr int LAYER_SIZE = 128;

constexpr Color SKY_COLORS[] = {Rgb(0x33566E), Rgb(0x16294A), Rgb(0x0C1734), Rgb(0x080F26), Rgb(0x060A1C)};
constexpr Color MIST = Rgb(0x22384E);
constexpr Color MOONLIGHT = Rgb(0xDCEBFA);
const Vec3 MOON = Normalized({0.66f, 0.45f, 0.52f});
constexpr float MOON_RADIUS = 0.065f;
const Vec3 GALAXY_POLE = Normalized({0.75f, -0.5f, -0.35f});

// A pixel's ray is forward + right * (2u - 1) + down * (2v - 1), so unit axes make each face span
// 90 degrees and neighbours share their edge rays. The left edge of "ft" and the right edge of
// "rt" both give (1, 1, 0) at mid-height. Changing one axis alone opens a seam.
struct SkyFace {
    const char* suffix;
    Vec3 forward, right, down;
};

constexpr SkyFace SKY_FACES[] = {
    {"ft", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {"bk", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"rt", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {"lf", {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}},
    {"up", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {"dn", {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
};

// Nearest first. Heights are sines of the angle above the horizon.
struct Range {
    // A crest stays below base + height, and SkyColor relies on that to skip a range early.
    float base, height, roughness;
    Color rock;
    float snow;
};

constexpr Range RANGES[] = {
    {-0.22f, 0.26f, 2.2f, Rgb(0x080D17), 0.06f},
    {-0.1f, 0.27f, 3.1f, Rgb(0x121E31), 0.22f},
    {-0.02f, 0.28f, 4.3f, Rgb(0x1F334C), 0.34f},
};

// Space is cut into cubes, a few of which hold a star.
Color Stars(Vec3 direction, float density) {
    constexpr float CUBES = 70;
    // A unit direction gives coordinates from 70 to 210. The shift keeps them positive, as the
    // cast of corner.z to unsigned needs.
    const Vec3 point = direction * CUBES + Splat(2 * CUBES);
    const Vec3 corner = {std::floor(point.x), std::floor(point.y), std::floor(point.z)};
    const auto chance = [&](uint32_t which) {
        return Hash(static_cast<int>(corner.x), static_cast<int>(corner.y),
                    static_cast<uint32_t>(corner.z) * 8 + which);
    };
    if (chance(0) > density)
        return {};
    // The star sits 0.3 to 0.7 of the way across its cube and fades out at 0.3, so its light ends
    // at the cube's faces and no neighbouring cube has to be searched.
    const Vec3 star = corner + Splat(0.3f) + Vec3{chance(1), chance(2), chance(3)} * 0.4f;
    // The fourth power keeps most stars faint: a draw of 0.5 gives about 0.33, a draw of 1 gives
    // 1.55.
    const float brightness = 0.25f + 1.3f * std::pow(chance(4), 4.0f);
    return Lerp(Rgb(0xA8C8FF), Rgb(0xFFE6C0), chance(5)) * brightness * SmoothStep(0.3f, 0.03f, Length(point - star));
}

Color Heavens(Vec3 direction) {
    Color color = Gradient(SKY_COLORS, direction.z);

    // 1 on the great circle at right angles to the pole, falling to 0 about 17 degrees to either
    // side.
    const float galaxy = SmoothStep(0.3f, 0, std::abs(Dot(direction, GALAXY_POLE)));
    if (galaxy > 0) {
        const float dust = Fractal(direction * 6, 4, 3);
        color += Lerp(Rgb(0x30205A), Rgb(0x2C6478), dust) * galaxy * SmoothStep(0.3f, 0.8f, dust) * 0.7f;
    }
    color += Stars(direction, 0.1f + 0.3f * galaxy) * SmoothStep(0.05f, 0.35f, direction.z);

    const float to_moon = Length(direction - MOON), moon_glow = std::exp(-5 * to_moon);
    color += Rgb(0x5078A0) * moon_glow * 0.7f;
    if (to_moon < MOON_RADIUS) {
        const float seas = SmoothStep(0.35f, 0.6f, Fractal(direction * 30, 3, 8));
        // Blends instead of adding, so that stars and galaxy do not shine through the disc. The
        // last 0.005 of the radius softens the rim.
        color = Lerp(color, MOONLIGHT * Mix(0.72f, 1, seas), SmoothStep(MOON_RADIUS, MOON_RADIUS - 0.005f, to_moon));
    }

    // Dividing by the height packs the clouds closer towards the horizon: the noise scale is 1.7
    // overhead and 7.3 at z = 0. It needs z above -0.3, which holds because SkyColor covers the
    // lowest directions with land and does not call this there.
    const float cloud = SmoothStep(0.52f, 0.78f, Fractal(direction * (2.2f / (direction.z + 0.3f)), 4, 12));
    return Lerp(color, Lerp(Rgb(0x2A3C56), MOONLIGHT, 0.7f * moon_glow),
                0.7f * cloud * SmoothStep(0.95f, 0.5f, direction.z));
}

// The height of a range's crest in a compass direction: creased noise, so that peaks are sharp.
float Crest(const Range& range, Vec3 compass) {
    float height = 0;
    for (int octave = 0; octave < 4; octave++) {
        const float noise = Fractal(compass * range.roughness * (1 << octave), 1, 40 + octave);
        // Noise of 0.5 gives the full peak. The octaves weigh 1/2, 1/4, 1/8 and 1/16, at most
        // 15/16 together.
        height += (1 - std::abs(2 * noise - 1)) / (2 << octave);
    }
    return range.base + range.height * height;
}

Color SkyColor(Vec3 ray) {
    constexpr float VALLEY = -0.4f, EDGE = 0.004f;
    const Vec3 direction = Normalized(ray), compass = Normalized({ray.x, ray.y, 0});
    // Below the valley line no range is traced. Rock and half-strength mist match the foot of the
    // nearest range, so the two join.
    if (direction.z < VALLEY)
        return Lerp(RANGES[0].rock, MIST, 0.5f * SmoothStep(-0.9f, VALLEY, direction.z));

    Texel land;
    for (const Range& range : RANGES) {
        // Directions above the highest possible crest skip the costly noise.
        const float depth = direction.z < range.base + range.height ? Crest(range, compass) - direction.z : 0;
        if (depth <= 0 || land.alpha >= 1)
            continue;
        const float gullies = Fractal(Scaled(direction, {38, 38, 20}), 3, 30);
        // Snow thins with depth below the crest. With gullies at 0.4 it is full at the crest
        // (0.56) and gone 0.05 lower (0.40).
        const float snow = SmoothStep(0.42f, 0.56f, gullies + 0.16f - 3.2f * depth) * range.snow;
        const float mist = 0.5f * SmoothStep(range.base + 0.12f, range.base - 0.15f, direction.z);
        // What is gathered so far is nearer, so it goes on top. A depth of 0.001 is a quarter
        // opaque, which smooths the crest against whatever lies behind.
        land = Over(land, {Lerp(Lerp(range.rock, MOONLIGHT, snow), MIST, mist), Saturate(depth / EDGE)});
    }
    return land.alpha >= 1 ? land.color : Lerp(Heavens(direction), land.color, land.alpha);
}

void AddSkyBox(Game& game) {
    for (const SkyFace& face : SKY_FACES) {
        const Canvas canvas = Paint(SKY_SIZE, SKY_SIZE, [&](float u, float v) {
            return SkyColor(face.forward + face.right * (2 * u - 1) + face.down * (2 * v - 1));
        });
        const std::string ending = face.suffix + std::string(".tga");
        game.packed["gfx/env/" + (SKY_BOX + ending)] = formats::WriteTga(ToRgba(canvas), {.alpha = false});
        // What the engine shows for a sky box that is missing.
        game.packed["gfx/env/krellsky" + ending] = formats::WriteTga(ToRgba(Shrink(canvas, 4)), {.alpha = false});
    }
}

// The observatory on its crag, about 140 pixels wide.
void DrawObservatory(Drawing& drawing, float x, float y) {
    constexpr Color SHADOW = Rgb(0x04070D);
    const Texel lamp = Shade(Ramp::Amber, 0.8f);
    drawing.Fill(Outline(Strokes("0130", 9, 0), 2.6f).Moved(x + 62, y - 1), SHADOW);
    drawing.Fill(Disc(x + 54, y + 27, 23), SHADOW).Fill(Solid("09053533636484849599", 12).Moved(x, y - 10), SHADOW);
    drawing.Fill(Box(x + 28, y + 26, 52, 40), SHADOW).Fill(Solid("0903112329", 6).Moved(x + 4, y + 4), SHADOW);
    drawing.Fill(Solid("0916243272848799", 24).Moved(x - 60, y + 22), SHADOW);
    for (Vec3 window : {Vec3{42, 36}, Vec3{54, 36}, Vec3{66, 36}, Vec3{10, 26}, Vec3{92, 50}}) {
        // A box of no width, outlined, becomes an upright stroke 5 pixels long with round ends.
        // Only x and y of each window are used.
        const Shape slit = Outline(Box(x + window.x, y + window.y, 0, 5), 1.1f);
        drawing.Halo(slit, {lamp.color, 0.3f}, 7).Fill(slit, lamp);
    }
}

// Dim, so that the console's text reads on it. The console shows its lower half.
Drawing Backdrop() {
    Drawing drawing(512, 384);
    // A projection that keeps the moon and the stars round.
    drawing.canvas = Paint(drawing.canvas.width, drawing.canvas.height, [&](float u, float v) {
        // Yaw covers 1.7 radians over 512 pixels and the sinh argument 1.275 over 384, the same
        // step per pixel. This is the Mercator projection, so changing one span without the other
        // stretches the moon.
        const float yaw = 2 - 1.7f * u;
        return SkyColor({std::cos(yaw), std::sin(yaw), std::sinh(1.03f - 1.275f * v)}) * 0.66f;
    });
    DrawObservatory(drawing, 376, 246);
    const Shape name = Centered(Lettering("ZELVO", 22), 430, 332);
    drawing.Halo(name, {Shade(Ramp::Glyph, 0.35f).color, 0.35f}, 12).Emboss(name, Ramp::Brass, 0.66f);
    // The bar runs past both sides and the bottom, so only its upper edge shows.
    return drawing.Emboss(Box(-4, 382, 520, 6), Ramp::Brass, 0.5f);
}

void AddBackdrops(Game& game) {
    const Drawing backdrop = Backdrop();
    game.packed["gfx/conback.lmp"] = formats::WriteLmp(Quantize(Shrink(backdrop.canvas, 4)));
    game.packed["gfx/conback.jpg"] = formats::WriteJpeg(backdrop.Texture(), 95);

    // The loading screen is drawn over the level's name, so it leaves the sky around that clear.
    Drawing loading(255, 191);
    loading.canvas = Shrink(backdrop.canvas, 2);
    // Of 192 rows, those down to 67 stay fully transparent and those from 144 on are opaque.
    for (int y = 0; y < loading.canvas.height; y++)
        for (int x = 0; x < loading.canvas.width; x++)
            loading.canvas.At(x, y).alpha = SmoothStep(0.35f, 0.75f, static_cast<float>(y) / loading.canvas.height);
    game.packed["gfx/mapshots/blankpic.png"] = formats::WritePng(loading.Texture());

    const Drawing name = Drawing(256, 128).Emboss(Centered(Lettering("Loading", 26), 128, 70), Ramp::Brass);
    game.packed["gfx/mapshots/blankname.png"] = formats::WritePng(ToRgba(name.Pixels()));
}

// The net of light that waves throw on a floor.
float Caustics(float u, float v) {
    constexpr int CELLS = 40;
    constexpr float SWAY = 0.12f / CELLS;
    // The sway is 0.12 of a cell and makes a whole number of waves across the picture, so opposite
    // edges are bent alike and the layer can repeat.
    const Cell cell = Cells(u + SWAY * std::sin(TAU * v * CELLS), v + SWAY * std::cos(TAU * u * CELLS), CELLS, 6);
    // Doubled, 0.44 darkens the open cells to 0.88 and 0.74 brightens their borders to 1.48.
    return 0.44f + 0.3f * SmoothStep(0.14f, 0, cell.to_border);
}

template <typename Shader>
Bytes Layer(int size, Shader grey) {
    const Canvas canvas = Paint(size, size, [&](float u, float v) { return Splat(grey(u, v)); });
    return formats::WriteTga(ToRgba(canvas), {.alpha = false});
}

// The renderer doubles a surface and multiplies it by these, so middle grey changes nothing.
void AddSurfaceLayers(formats::Files& files) {
    // The range 0.32 to 0.68 is centred on middle grey, so a surface is scaled by 0.64 to 1.36
    // without changing its overall brightness much. The next layer is half as strong.
    files["textures/detail.tga"] =
        Layer(LAYER_SIZE, [](float u, float v) { return 0.32f + 0.36f * Fractal(u, v, 16, 4, 1); });
    files["textures/geodetail.tga"] =
        Layer(LAYER_SIZE, [](float u, float v) { return 0.41f + 0.18f * Fractal(u, v, 12, 3, 2); });
    // Four times the size gives each of the 40 cells about 13 pixels; at 128 it would have 3.
    files["textures/shiny.tga"] = Layer(4 * LAYER_SIZE, Caustics);
}

} // namespace

void AddScenery(Game& game) {
    AddSkyBox(game);
    AddBackdrops(game);
    AddSurfaceLayers(game.packed);
}

} // namespace sample
