// Paints the textures of the game's maps as reliefs: a ramp, a shade and a height for every texel.
#include "sample/maps/textures.h"

#include "sample/game.h"
#include "sample/palette.h"

namespace sample {
namespace {

using formats::IndexedImage;

// What a shader returns for one texel. A shader works on a single point and knows nothing of its
// neighbours; Emboss turns differences of height into light afterwards. A flat height therefore
// adds nothing but dither, and shaders that leave it out stay at 0.
struct Relief {
    Ramp ramp = Ramp::Grey;
    float light = 0;
    float height = 0; // in texels
};

// Lights the relief from the upper left. The shader gets u and v from 0 to 1.
template <typename Shader>
IndexedImage Emboss(int width, int height, Shader shade) {
    // A rise of 4 texels between the rows above and below adds 0.055 * 4 = 0.22 of light, while
    // the dither stays within 0.0225 either way and only breaks up bands between palette steps.
    constexpr float SLOPE_LIGHT = 0.055f, DITHER = 0.045f;
    formats::Image<Relief> relief(width, height);
    // All heights have to be known before any texel is lit, because the second pass also reads the
    // neighbours to the right and below. The half texel samples centres, so u and v never reach 0
    // or 1 exactly.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            relief.At(x, y) = shade((x + 0.5f) / width, (y + 0.5f) / height);
    IndexedImage image(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            // At the edges the neighbours come from the opposite side, so the light shows no seam
            // where the texture repeats.
            const float rise_x = relief.Wrapped(x + 1, y).height - relief.Wrapped(x - 1, y).height;
            const float rise_y = relief.Wrapped(x, y + 1).height - relief.Wrapped(x, y - 1).height;
            const float lit = SLOPE_LIGHT * (0.6f * rise_x + rise_y) + DITHER * (Hash(x, y, 1) - 0.5f);
            image.At(x, y) = ShadeIndex(relief.At(x, y).ramp, relief.At(x, y).light + lit);
        }
    return image;
}

// Noise about zero, within roughly a half either way.
float Mottle(float u, float v, int cells, uint32_t seed) {
    return 2 * (Fractal(u, v, cells, 4, seed) - 0.5f);
}

// From 0 at whole numbers to a half between them.
float ToGrid(float x) {
    return std::abs(x - std::round(x));
}

// Projects the point on the line and clamps the result to the segment, so that beyond an end the
// distance is that to the end itself. The lower bound on the divisor covers segments of no length,
// which ToGlyph can produce when two knots coincide.
float ToSegment(Vec3 point, Vec3 from, Vec3 to) {
    const Vec3 line = to - from;
    return Length(point - from - line * Saturate(Dot(point - from, line) / std::max(Dot(line, line), 1e-6f)));
}

// The block a texel belongs to: its distance to the nearest joint, and a random number that is the
// same all over the block.
struct Block {
    float to_joint = 0; // in texels
    float id = 0;
};

// Courses of blocks with staggered joints, each joint moved by up to `jitter` of a block's length.
Block Masonry(float u, float v, int size, int columns, int rows, float jitter, uint32_t seed) {
    // The row count should be even, as it is for all callers: odd rows are shifted by half a
    // block, and with an odd count the last row and the first would not be staggered where the
    // texture repeats.
    const int row = static_cast<int>(v * rows);
    // The added 1 keeps the column from going below 0 when it is stepped back further down.
    const float x = u * columns + 0.5f * (row % 2) + 1;
    // Hashing the column modulo the count gives the joints at both ends of a row the same shift,
    // so a block cut by the edge continues on the other side. A jitter of 0.5 moves a joint by a
    // quarter of a block at most.
    const auto joint = [&](int column) { return column + jitter * (Hash(column % columns, row, seed) - 0.5f); };
    int column = static_cast<int>(x);
    // The whole part of x finds the block between unmoved joints; the moved ones can put the texel
    // one block to either side. One step is enough while jitter stays below 1. With a jitter of 0
    // nothing is corrected.
    column += x < joint(column) ? -1 : x >= joint(column + 1) ? 1 : 0;
    // Scaling by size / columns gives texels: with 256 and 3 a block is about 85 texels long. The
    // one size serves both directions, so the texture has to be square.
    const float across = std::min(x - joint(column), joint(column + 1) - x) * size / columns;
    return {std::min(across, ToGrid(v * rows) * size / rows), Hash(column % columns, row, seed + 1)};
}

// The face of a worn block, with chipped edges and a dark joint.
Relief Dressed(Block block, float u, float v, Ramp ramp, float light, float wear, uint32_t seed) {
    // Only positive noise counts, so chips eat into the block and never widen it over the joint.
    // At full wear a noise of 0.5 moves the edge in by 2.5 texels.
    const float edge = block.to_joint - wear * 5 * std::max(0.0f, Mottle(u, v, 12, seed));
    const float face = SmoothStep(0.3f, 3, edge);
    // The block's number shifts its tone by up to 0.075 and also moves the noise, so that
    // adjoining blocks don't share one pattern. Seeds up to seed + 2 are used here; StoneWall,
    // Sandstone and Flagstones take seed + 3 for their own noise.
    const float tone = light + 0.15f * (block.id - 0.5f) + 0.13f * wear * Mottle(u + block.id, v, 4, seed + 1);
    // The colour leaves the joint's 35 percent and is complete at 1.6 texels, but the height
    // climbs until 3, which leaves a rounded rim for Emboss to light.
    return {ramp, Mix(light * 0.35f, tone, SmoothStep(0.2f, 1.6f, edge)),
            face * (2.2f + 2.5f * wear * Mottle(u, v + block.id, 16, seed + 2))};
}

Relief StoneWall(float u, float v) {
    const Block block = Masonry(u, v, 256, 3, 8, 0.5f, 10);
    const bool dark = block.id > 0.8f;
    Relief stone = Dressed(block, u, v, dark ? Ramp::Granite : Ramp::Slate, dark ? 0.72f : 0.62f, 1, 11);
    // Stains are far narrower than they are tall, with 20 cells across and 2 down. They come after
    // Dressed and so run over the joints as well.
    stone.light -= 0.12f * SmoothStep(0.5f, 0.9f, Noise(u, v, 20, 2, 14));
    return stone;
}

Relief TealBrick(float u, float v) {
    return Dressed(Masonry(u, v, 128, 4, 8, 0, 20), u, v, Ramp::Teal, 0.58f, 0.45f, 21);
}

Relief Sandstone(float u, float v) {
    Relief stone = Dressed(Masonry(u, v, 128, 2, 4, 0.2f, 30), u, v, Ramp::Sand, 0.68f, 0.6f, 31);
    // The reverse proportion, 3 cells across and 48 down, draws thin level layers.
    stone.light += 0.07f * (Noise(u, v, 3, 48, 34) - 0.5f);
    return stone;
}

Relief Flagstones(float u, float v) {
    const Block block = Masonry(u, v, 256, 3, 4, 0.45f, 40);
    Relief stone =
        Dressed(block, u, v, block.id < 0.3f ? Ramp::Slate : Ramp::Granite, block.id < 0.3f ? 0.6f : 0.74f, 0.9f, 41);
    // Moss grows out of the joints where the noise is positive: at 0.5 it reaches 4.5 texels into
    // the stone. Where the noise is negative the test can't hold, as the distance is never below
    // 0.
    if (block.to_joint < 9 * Mottle(u, v, 5, 44))
        return {Ramp::Moss, 0.3f + 0.3f * Mottle(u, v, 32, 45), 1};
    // Cracks in about three of ten stones change the light alone, not the height, so they get no
    // lit rims.
    if (block.id > 0.7f && Cells(u, v, 4, 46).to_border < 0.012f)
        stone.light *= 0.6f;
    return stone;
}

// Octagons with small squares between them.
Relief Tiles(float u, float v) {
    // Both distances run from 0 at a tile's edge to 32 at its middle. The line x + y = 15 cuts off
    // the corners, and 0.707 makes the excess a true distance: at (5, 5) it is about -3.5, which
    // is inside a small square and 3.5 texels from its joint.
    const float x = ToGrid(u * 2) * 64, y = ToGrid(v * 2) * 64, diagonal = (x + y - 15) * 0.707f;
    if (diagonal < 0)
        return Dressed({-diagonal, 0.5f}, u, v, Ramp::Sand, 0.66f, 0.2f, 50);
    const bool odd = (u < 0.5f) != (v < 0.5f);
    // An id of 0.5 cancels the random tone in Dressed, so tiles of a colour match.
    return Dressed({std::min({x, y, diagonal}), 0.5f}, u, v, odd ? Ramp::Teal : Ramp::Slate, 0.52f, 0.4f, 51);
}

Relief Flutes(float u, float v) {
    // A whole number of waves, 8, lets the flutes meet at the sides. The only joint between drums
    // lies at the top and bottom edge.
    const float groove = std::cos(u * 8 * TAU), drum = SmoothStep(0, 1.5f, ToGrid(v) * 128);
    return {Ramp::Sand, (0.68f + 0.06f * groove + 0.1f * Mottle(u, v, 4, 60)) * Mix(0.6f, 1, drum), groove + drum};
}

Relief Rock(float u, float v) {
    // Moving the point by noise before the lookup bends the otherwise straight borders of the
    // cells. Lava and Water do the same.
    const Cell cell = Cells(u + 0.04f * Mottle(u, v, 6, 70), v + 0.04f * Mottle(u, v, 6, 71), 5, 72);
    const float face = SmoothStep(0, 0.16f, cell.to_border);
    return {Ramp::Slate, 0.34f + 0.12f * face + 0.14f * cell.id + 0.12f * Mottle(u, v, 8, 73),
            4 * face + 7 * Mottle(u, v, 10, 74)};
}

float Rivet(float x, float y) {
    // With the edges given in falling order the step runs backwards: 1 up to a texel from the
    // centre, 0 from 3 texels on.
    return SmoothStep(3, 1, std::hypot(x, y));
}

Relief Brass(float u, float v) {
    // Measuring from the nearest edges folds the four corners into one, so the single rivet at (7,
    // 7) appears in each.
    const float x = ToGrid(u) * 64, y = ToGrid(v) * 64, plate = SmoothStep(0, 2, std::min(x, y));
    return {Ramp::Brass, 0.36f + 0.2f * plate + 0.14f * Mottle(u, v, 3, 80) + 0.07f * (Noise(u, v, 2, 32, 81) - 0.5f),
            2 * plate + 3 * Rivet(x - 7, y - 7)};
}

Relief Verdigris(float u, float v) {
    // Sheets are 32 texels wide and 64 high; the factor 2 brings the vertical distance to the same
    // scale as the horizontal one.
    const float seam = SmoothStep(2.5f, 0.5f, std::min(ToGrid(u * 4), 2 * ToGrid(v * 2)) * 32);
    const float patina = Mottle(u, v, 4, 90) + 0.5f * (Noise(u, v, 24, 2, 91) - 0.5f);
    return {Ramp::Verdigris, 0.66f + 0.2f * patina - 0.15f * seam, 2 * seam};
}

Relief Timber(float u, float v) {
    const float plank = SmoothStep(0, 1.5f, ToGrid(v * 4) * 32);
    const float grain = Noise(u, v + 0.02f * Mottle(u, v, 3, 100), 3, 56, 101);
    // The whole part of v * 4 numbers the planks from 0 to 3, and its hash gives each plank a tone
    // of its own.
    return {Ramp::Wood, (0.55f + 0.22f * grain + 0.12f * Hash(static_cast<int>(v * 4), 0, 102)) * Mix(0.5f, 1, plank),
            plank};
}

Relief Moss(float u, float v) {
    const float clumps = Mottle(u, v, 6, 110);
    return {Ramp::Moss, 0.55f + 0.2f * clumps + 0.25f * (Noise(u, v, 64, 48, 111) - 0.5f), 2 * clumps};
}

Relief Coals(float u, float v) {
    const Cell cell = Cells(u, v, 7, 120);
    // Embers fill the gaps between coals, falling from 0.75 at the border to 0.11 where the coal
    // begins, before the noise.
    if (cell.to_border < 0.16f)
        return {Ramp::Fire, 0.75f - 4 * cell.to_border + 0.3f * Mottle(u, v, 3, 121)};
    return {Ramp::Copper, 0.12f + 0.12f * cell.id, 6 * cell.to_border};
}

Relief Crystal(float u, float v) {
    const Cell cell = Cells(u, v, 4, 130);
    return {Ramp::Glyph, 0.55f + 0.25f * cell.id + 0.25f * SmoothStep(0.12f, 0, cell.to_border)};
}

// A fillet, a row of teeth and a roll.
Relief Moulding(float u, float v) {
    // The profile is laid out in texels for a height of 32. Teeth repeat every 16 texels, with
    // gaps that start to close 2 texels from their middle.
    const float y = v * 32, tooth = SmoothStep(2, 3.5f, ToGrid(u * 8) * 16);
    const float height = y < 8    ? 4 * SmoothStep(0, 2, y)
                         : y < 10 ? 0
                         : y < 20 ? 3 * tooth
                                  : 4 * std::sin((y - 20) / 12 * PI);
    // Light follows height, so the highest parts reach 0.74 before noise. Dividing v by 4 matches
    // the texture's proportions and keeps the mottling from being squashed.
    return {Ramp::Sand, 0.4f + 0.085f * height + 0.1f * Mottle(u, v / 4, 8, 140), height};
}

// The distance to a sign of the temple's script, which is a stem and a few strokes across a square of side 1.
float ToGlyph(float x, float y, int letter) {
    // Knots lie on a grid of 3 by 4 points, x being 0.2, 0.5 or 0.8 and y from 0.14 to 0.86. They
    // depend on the letter alone, so a letter has the same shape wherever it is drawn.
    const auto knot = [&](int index) {
        return Vec3{0.2f + 0.3f * std::floor(3 * Hash(letter, index, 150)),
                    0.14f + 0.24f * std::floor(4 * Hash(letter, index, 151)), 0};
    };
    // Every third letter is folded about the stem, which makes it symmetrical.
    const Vec3 point = {letter % 3 == 0 ? 0.5f - std::abs(x - 0.5f) : x, y, 0};
    float distance = ToSegment(point, {0.5f, 0.14f, 0}, {0.5f, 0.86f, 0});
    // Each stroke begins at the knot where the one before it ended, so four knots make one
    // connected line.
    for (int stroke = 0; stroke < 3; stroke++)
        distance = std::min(distance, ToSegment(point, knot(stroke), knot(stroke + 1)));
    return distance;
}

// A line of light, `distance` texels away, cut into dark stone.
Relief Inlaid(float distance, float glow, Relief stone) {
    // Full glow within 0.4 texels of the line, falling to 30 percent at 1.6; from there to 3 a dim
    // teal rim scales with the same glow.
    if (distance < 1.6f)
        return {Ramp::Glyph, glow * Mix(1, 0.3f, SmoothStep(0.4f, 1.6f, distance))};
    if (distance < 3)
        return {Ramp::Teal, 0.2f + 0.2f * glow};
    return stone;
}

Relief DarkStone(float u, float v) {
    return {Ramp::Slate, 0.25f + 0.1f * Mottle(u, v, 8, 160)};
}

// A raised brass edge, `across` going from 0 to 1 over its width.
Relief BrassBead(float across) {
    const float bulge = std::sin(Saturate(across) * PI);
    return {Ramp::Brass, 0.4f + 0.28f * bulge, 2.5f * bulge};
}

Relief GlyphBand(float u, float v) {
    const float to_edge = ToGrid(v) * 32;
    if (to_edge < 4)
        return BrassBead(to_edge / 4);
    // The beads take 4 texels at either edge, which leaves 24 for the signs. The band holds ten,
    // numbered 1 to 10.
    const float distance = ToGlyph(Fraction(u * 10), (v * 32 - 4) / 24, static_cast<int>(u * 10) + 1) * 28;
    return Inlaid(distance, 0.8f, DarkStone(u, v / 8));
}

Relief Rune(float u, float v, int letter, float glow) {
    const float to_edge = std::min(ToGrid(u), ToGrid(v)) * 64;
    if (to_edge < 6)
        return BrassBead(to_edge / 6);
    const float ring = std::abs(std::hypot(u - 0.5f, v - 0.5f) - 0.34f);
    // The sign fills the middle half of the texture. Its coordinates are doubled for that, so the
    // distance is halved again before it is compared with the ring's.
    const float sign = ToGlyph(2 * u - 0.5f, 2 * v - 0.5f, letter) / 2;
    return Inlaid(std::min(ring, sign) * 56, glow, DarkStone(u, v));
}

// The left leaf; half of a sun lies along its right edge.
Relief DoorLeaf(float u, float v) {
    // In texels, with the sun's centre halfway down the right edge. The sun is tested before the
    // frame and so interrupts it there.
    const float x = u * 128, y = v * 256, radius = std::hypot(128 - x, y - 128);
    const float to_frame = std::min({x, 128 - x, y, 256 - y});
    // A ring at radius 38 and a solid disc of radius 12, inside which the distance is 0. The
    // factor 0.6 widens the lines: 1.6 is reached only after about 2.7 texels.
    if (radius < 52)
        return Inlaid(std::min(std::abs(radius - 38), std::max(0.0f, radius - 12)) * 0.6f, 0.85f, DarkStone(u, v));
    if (radius < 62)
        return BrassBead((radius - 52) / 10);
    // The height is measured from both sides of the frame, so both get a bevel. Rivets sit along
    // its middle, 32 texels apart on the upright sides.
    if (to_frame < 12)
        return {Ramp::Brass, 0.5f + 0.14f * Mottle(u, v, 4, 170),
                3 * SmoothStep(0, 2, std::min(to_frame, 12 - to_frame)) + 3 * Rivet(to_frame - 6, ToGrid(y / 32) * 32)};
    // Twenty rays to a full turn, of which this half shows ten.
    const float ray = SmoothStep(0.1f, 0.2f, ToGrid(std::atan2(y - 128, 128 - x) / TAU * 20));
    return {Ramp::Copper, 0.36f + 0.16f * ray + 0.14f * Mottle(u, v, 5, 171), 2 * ray};
}

// Brass rings round a field of stars, with a ring of signs.
Relief StarChart(float u, float v) {
    constexpr int SIGNS = 24;
    const Vec3 point = {(u - 0.5f) * 256, (v - 0.5f) * 256, 0};
    const float radius = Length(point), turn = std::atan2(point.y, point.x) / TAU + 0.5f;
    // The radius goes on to about 181 in the corners. The cap at 0.8 keeps the bead from falling
    // to its flat, dark end there.
    if (radius > 120)
        return BrassBead(std::min((radius - 120) / 8, 0.8f));
    if (radius > 96) {
        // The signs stand with their tops outwards: 0 at radius 120, 1 at radius 96.
        const float distance = ToGlyph(Fraction(turn * SIGNS), (120 - radius) / 24, static_cast<int>(turn * SIGNS));
        return Inlaid(distance * 24, 0.85f, DarkStone(u, v));
    }
    if (radius > 90)
        return BrassBead((radius - 90) / 6);
    // Eight points of radius 58 with hollows of 14 between them. The fourth power makes them
    // slender: halfway to a hollow the edge is already down to about 17.
    const float star_edge = 14 + 44 * std::pow(1 - 2 * ToGrid(turn * 8), 4.0f);
    if (radius < star_edge)
        return {Ramp::Glyph, 1.05f - 0.7f * radius / star_edge};
    // Three circles of radius 66, two of them moved sideways by 22. They reach 88 at most and so
    // stay within the ring at 90.
    const float orbit = std::min({std::abs(radius - 66), std::abs(Length(point - Vec3{22, 0, 0}) - 66),
                                  std::abs(Length(point + Vec3{22, 0, 0}) - 66)});
    if (orbit < 1.3f)
        return {Ramp::Brass, 0.7f, 1};
    const Cell star = Cells(u, v, 14, 180);
    if (star.to_center < 0.04f + 0.07f * star.id)
        return {Ramp::Glyph, 0.9f};
    return {Ramp::Night, 0.3f + 0.16f * Mottle(u, v, 5, 181)};
}

Relief Mirror(float u, float v) {
    // Whole waves in both directions keep the slanting sheen unbroken where the texture repeats.
    return {Ramp::Slate, 0.8f + 0.1f * std::sin((u + v) * 2 * TAU) + 0.06f * Mottle(u, v, 4, 190)};
}

// A crescent and a star on red cloth.
Relief Banner(float u, float v) {
    const float x = u * 128 - 64, y = v * 256, fold = std::sin(u * 3 * TAU + v * 2);
    // Inside the lower circle but outside the smaller one 13 texels above it, which leaves horns
    // that point up.
    const bool crescent = std::hypot(x, y - 110) < 36 && std::hypot(x, y - 97) > 31;
    // The sum of square roots bounds a star with four hollow sides, its points 25 texels from the
    // centre.
    const bool star = std::sqrt(std::abs(x)) + std::sqrt(std::abs(y - 90)) < 5;
    const bool border = std::abs(std::abs(x) - 54) < 2.5f || std::abs(y + std::abs(x) * 0.6f - 215) < 4 || y > 246;
    const bool gold = crescent || star || border;
    return {gold ? Ramp::Brass : Ramp::Blood, (gold ? 0.72f : 0.42f) + 0.07f * fold + 0.05f * Mottle(u, v, 8, 200)};
}

Relief Conduit(float u, float v) {
    const float to_edge = ToGrid(u) * 32;
    return to_edge < 7 ? BrassBead(to_edge / 7) : Relief{Ramp::Night, 0.45f + 0.1f * Mottle(u, v, 2, 210)};
}

// The second stage of the conduit: pulses on a clear ground.
Texel ConduitPulse(float u, float v) {
    // Each of the two pulses swells along v and fades in its last tenth, so it ends without a hard
    // edge. The light stays within 0.26 of the middle, clear of the beads that Conduit paints at
    // the sides.
    const float pulse = Fraction(v * 2) * SmoothStep(1, 0.9f, Fraction(v * 2));
    return {Shade(Ramp::Glyph, 0.5f + 0.5f * pulse).color, pulse * SmoothStep(0.26f, 0.14f, std::abs(u - 0.5f))};
}

Relief LavaFall(float u, float v) {
    return {Ramp::Fire, 0.1f + 0.45f * Noise(u, v, 14, 2, 220) + 0.3f * Noise(u, v, 32, 5, 221)};
}

Relief Lava(float u, float v) {
    const Cell crust = Cells(u + 0.05f * Mottle(u, v, 4, 230), v + 0.05f * Mottle(u, v, 4, 231), 5, 232);
    return {Ramp::Fire, 0.2f + 0.6f * SmoothStep(0.3f, 0, crust.to_border) + 0.3f * Mottle(u, v, 4, 233)};
}

// Dark, because liquids are drawn without light.
Relief Water(float u, float v) {
    const Cell ripple = Cells(u + 0.06f * Mottle(u, v, 3, 240), v + 0.06f * Mottle(u, v, 3, 241), 5, 242);
    return {Ramp::Teal, 0.3f + 0.26f * SmoothStep(0.2f, 0, ripple.to_border) + 0.12f * Mottle(u, v, 3, 243)};
}

Relief Portal(float u, float v) {
    // Veins follow the lines where the noise crosses zero. Squaring narrows them: half strength
    // gives a quarter of the light.
    const float vein = SmoothStep(0.3f, 0, std::abs(Mottle(u, v, 3, 250)));
    return {Ramp::Glyph, 0.12f + 0.75f * vein * vein};
}

IndexedImage Grate() {
    IndexedImage image =
        Emboss(32, 32, [](float u, float v) { return BrassBead(std::min(ToGrid(u), ToGrid(v)) * 4 + 0.4f); });
    // The bars are 5 texels wide on each side. The hole is cut after Emboss, which writes a shaded
    // colour to every texel.
    for (int y = 5; y < 27; y++)
        for (int x = 5; x < 27; x++)
            image.At(x, y) = formats::TRANSPARENT_INDEX;
    return image;
}

// Clouds on the left drift over the stars on the right.
Canvas LayeredSky() {
    constexpr int SIZE = 128;
    Canvas canvas(2 * SIZE, SIZE);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const float u = (x + 0.5f) / SIZE, v = (y + 0.5f) / SIZE;
            // The same value sets the shade and the cover: clear below -0.12, solid above 0.14,
            // half covered at 0.01.
            const float cloud = Fractal(u, v, 3, 5, 261) - 0.55f;
            canvas.At(x, y) = {Shade(Ramp::Slate, 0.3f + cloud).color, SmoothStep(-0.12f, 0.14f, cloud)};
            // About 7 texels in 1000 hold a star, with a second hash for its brightness.
            const float star = Hash(x, y, 262) > 0.993f ? 0.15f + 0.6f * Hash(x, y, 263) : 0;
            canvas.At(SIZE + x, y) = Shade(Ramp::Night, 0.19f + 0.1f * Mottle(u, v, 2, 264) + star);
        }
    return canvas;
}

// The map's own copy, in which index 0 is clear. A picture file with soft edges is shown in its place.
IndexedImage IndexedSky() {
    IndexedImage image = Quantize(LayeredSky());
    std::replace(image.pixels.begin(), image.pixels.end(), uint8_t{formats::TRANSPARENT_INDEX}, uint8_t{0});
    return image;
}

// Ties a material to its shader. The material is held by reference and has to outlive the table.
struct Recipe {
    const formats::Material& material;
    int width, height;
    Relief (*shade)(float u, float v);
};

// Sizes have to agree with the texel counts written into the shaders, such as the 256 in StoneWall
// or the 128 by 256 in DoorLeaf; otherwise joints and lines change their width.
const Recipe RECIPES[] = {
    {STONE_WALL, 256, 256, StoneWall},
    {TEAL_BRICK, 128, 128, TealBrick},
    {SANDSTONE, 128, 128, Sandstone},
    {FLAGSTONES, 256, 256, Flagstones},
    {TILES, 128, 128, Tiles},
    {FLUTES, 64, 128, Flutes},
    {ROCK, 128, 128, Rock},
    {BRASS, 64, 64, Brass},
    {VERDIGRIS, 128, 128, Verdigris},
    {TIMBER, 128, 128, Timber},
    {MOSS, 128, 128, Moss},
    {GRASS, 128, 128, Moss},
    {COALS, 64, 64, Coals},
    {CRYSTAL, 64, 64, Crystal},
    {MOULDING, 128, 32, Moulding},
    {GLYPH_BAND, 256, 32, GlyphBand},
    {DOOR_LEAF, 128, 256, DoorLeaf},
    {STAR_CHART, 256, 256, StarChart},
    {MIRROR, 128, 128, Mirror},
    {BANNER, 128, 256, Banner},
    {CONDUIT, 32, 128, Conduit},
    {LAVA_FALL, 128, 128, LavaFall},
    {WATER, 128, 128, Water},
    {LAVA, 128, 128, Lava},
    {PORTAL, 64, 64, Portal},
};

// Frames of an animation are named by a digit, those of its alternate by a letter.
struct RuneFrame {
    const char* name;
    int letter;
    float glow;
};

// The glow climbs to 1 at the fourth frame and returns by the same steps, so the loop from the
// last to the first has no jump.
constexpr RuneFrame RUNE_FRAMES[] = {
    {"+0rune", 5, 0.4f},  {"+1rune", 5, 0.55f},   {"+2rune", 5, 0.8f},   {"+3rune", 5, 1},   {"+4rune", 5, 0.8f},
    {"+5rune", 5, 0.55f}, {"+0button", 3, 0.25f}, {"+1button", 3, 0.5f}, {"+abutton", 3, 1},
};

// The stage named in the first entry is the second entry, whose map is the picture that
// TextureScriptFiles writes; the names have to change together.
constexpr std::string_view SCRIPTS = R"(conduit
{
	stage conduit_pulse
}

conduit_pulse
{
	map textures/conduit_pulse
	scroll 0 0.6
	set envmap 1
}

lava_fall
{
	scroll 0 -0.5
	turb 4 40
}

banner
{
	turbvert 1.5 0 0 0
}
)";

} // namespace

std::vector<WorldTexture> PaintWorldTextures() {
    std::vector<WorldTexture> textures;
    for (const Recipe& recipe : RECIPES)
        textures.push_back({recipe.material.texture, Emboss(recipe.width, recipe.height, recipe.shade)});
    // The lambda refers to the loop's frame, which is enough because Emboss calls it before it
    // returns.
    for (const RuneFrame& frame : RUNE_FRAMES)
        textures.push_back(
            {frame.name, Emboss(64, 64, [&](float u, float v) { return Rune(u, v, frame.letter, frame.glow); })});
    textures.push_back({GRATE.texture, Grate()});
    textures.push_back({NIGHT_SKY.texture, IndexedSky()});
    textures.push_back({CLEAR_SKY.texture, IndexedImage(16, 16, ShadeIndex(Ramp::Night, 0.2f))});
    return textures;
}

// The sky is painted again here, and with its fixed seeds it matches the indexed copy while
// keeping soft edges. The pulse has the size of the conduit it is laid over, 32 by 128.
formats::Files TextureScriptFiles() {
    return {{"scripts/textures.txt", TextFile(SCRIPTS)},
            {"textures/" + NIGHT_SKY.texture + ".png", formats::WritePng(ToRgba(LayeredSky()))},
            {"textures/conduit_pulse.png", formats::WritePng(ToRgba(Paint(32, 128, ConduitPulse)))}};
}

} // namespace sample
