// Bakes a map's lights into the lightmaps of its faces.
#include "formats/map/lighting.h"

#include "formats/map/parallel.h"

#include <array>
#include <limits>

namespace formats::bsp {
namespace {

constexpr size_t MAX_STYLES = 4;
constexpr float SKY_DISTANCE = 8192;
// NearestOnOutline also uses this as its margin inside an edge.
constexpr float LIFT = 0.25f;         // rays start this far off their face
constexpr float CORNER_REACH = 72;    // nearer walls dim the ambient light
constexpr float GRAZING_SHARE = 0.3f; // of a light's strength, on a face that it only just reaches
constexpr float SUN_SIZE = 0.012f;    // its radius at a distance of 1
constexpr float GOLDEN_ANGLE = 137.508f;
constexpr int SKY_RAYS_PER_TAP = 6;

// Each sample is the mean of four taps, spread over its square of the face and over the volume of each light.
struct Tap {
    float s, t;
    Vec3 in_light;
};

// Both the offsets on the face and those in the light add up to zero, so the taps stay centred on
// their sample and on the source. Each `in_light` is about 1 long and is scaled by the light's
// radius.
constexpr std::array<Tap, 4> TAPS = {{
    {-0.125f, -0.375f, {0.58f, 0.58f, 0.58f}},
    {0.375f, -0.125f, {0.58f, -0.58f, -0.58f}},
    {0.125f, 0.375f, {-0.58f, 0.58f, -0.58f}},
    {-0.375f, 0.125f, {-0.58f, -0.58f, 0.58f}},
}};

float Brightest(Vec3 color) {
    return std::max({color.x, color.y, color.z});
}

// `point` is where the ray entered the fill that stopped it, or its start if it began inside. With
// Air it is not the ray's end and should not be used for distances.
struct Hit {
    Fill fill = Fill::Air;
    Vec3 point;
};

// A tree reduced to what stops light.
class Occluder {
public:
    explicit Occluder(const CompiledModel& model) : origin(model.origin) { root = Add(model.tree, 0); }

    // The first solid or sky on the way, in world coordinates.
    Hit Trace(Vec3 from, Vec3 to) const {
        const Hit hit = Trace(root, from - origin, to - origin);
        return {hit.fill, hit.point + origin};
    }

private:
    // A child is told from a fill by its sign, so the fills stored here have to be negative. The
    // first child is in front of the plane, the second behind.
    struct Node {
        Vec3 normal;
        float dist;
        int children[2]; // a node, or a Fill
    };

    // Returns a node's index or a fill. Liquids and the like become Air, and a split with the same
    // fill on both sides disappears, so a whole subtree may shrink to one value. Children are
    // stored before their parent, which puts the root last.
    int Add(const Tree& tree, int index) {
        const TreeNode& node = tree.nodes[index];
        if (node.IsLeaf())
            return static_cast<int>(node.fill == Fill::Solid || node.fill == Fill::Sky ? node.fill : Fill::Air);
        const int front = Add(tree, node.children[0]), back = Add(tree, node.children[1]);
        if (front == back)
            return front;
        nodes.push_back({node.plane.normal.Narrowed(), static_cast<float>(node.plane.dist), {front, back}});
        return static_cast<int>(nodes.size()) - 1;
    }

    // Recurses into the near side of each plane that the ray crosses and loops on into the far
    // side, so the first hit found is the nearest one.
    Hit Trace(int index, Vec3 from, Vec3 to) const {
        while (index >= 0) {
            const Node& node = nodes[index];
            const float start = Dot(node.normal, from) - node.dist, end = Dot(node.normal, to) - node.dist;
            if ((start < 0) != (end < 0)) {
                // Heights of 6 and -2 cross at 6 / 8 of the way.
                const Vec3 crossing = Lerp(from, to, start / (start - end));
                if (const Hit hit = Trace(node.children[start < 0], from, crossing); hit.fill != Fill::Air)
                    return hit;
                from = crossing;
            }
            index = node.children[end < 0];
        }
        return {static_cast<Fill>(index), from};
    }

    Vec3 origin;
    std::vector<Node> nodes;
    int root = 0;
};

// The samples along one texture axis, worked out in the loader's own arithmetic so that both count the same.
struct LuxelRange {
    LuxelRange(const Face& face, Vec3 axis, float offset) {
        float low = std::numeric_limits<float>::max(), high = -low;
        for (const Vec3 corner : face.corners) {
            low = std::min(low, Dot(corner, axis) + offset);
            high = std::max(high, Dot(corner, axis) + offset);
        }
        // Samples lie on multiples of LUXEL_SIZE and enclose the face. An extent from -20 to 40
        // gives first = -2 and count = 3 + 2 + 1 = 6, from -32 to 48.
        first = static_cast<int>(std::floor(low / LUXEL_SIZE));
        count = static_cast<int>(std::ceil(high / LUXEL_SIZE)) - first + 1;
    }

    int first = 0, count = 0;
};

// Lights one face in a single call of Bake: taps are placed, light is gathered into one map per
// style, the weakest maps are dropped and the rest are written to the face. Taps, maps and the
// face's light are only appended to, so neither a baker nor a face can be used twice.
class FaceBaker {
public:
    // `own` is null for a face of the world.
    FaceBaker(const Map& source, const Occluder& world_occluder, const Occluder* own_occluder, Vec3 model_origin,
              Face& target)
        : map(source), world(world_occluder), own(own_occluder), origin(model_origin), face(target),
          columns(face, face.axes.s_axis, face.axes.s_offset), rows(face, face.axes.t_axis, face.axes.t_offset) {}

    void Bake() {
        PlaceTaps();
        // Comes before the lights so that style 0 gets the first map, which KeepBrightestStyles
        // leaves in place.
        AddDaylight();
        // A light farther away than its range from the box around the taps would add nothing to
        // any of them, so this only saves work.
        const Bounds bounds = BoundsOf({taps.begin(), taps.end()});
        for (const MapLight& light : map.lights)
            if (bounds.DistanceTo({light.origin, light.origin}) < light.range)
                AddLight(light);
        KeepBrightestStyles();
        Store();
    }

private:
    struct StyleMap {
        int style = 0;
        std::vector<Vec3> samples;
        float peak = 0;
    };

    // The world is asked only when the face's own model leaves the way open.
    Hit Trace(Vec3 from, Vec3 to) const {
        const Hit hit = own ? own->Trace(from, to) : Hit();
        return hit.fill == Fill::Air ? world.Trace(from, to) : hit;
    }

    // Inverts the texture projection within the face's plane. `along_s` is perpendicular to the t
    // axis, so a step along it changes s alone, and likewise for `along_t`. One divisor serves
    // both, as the two scale products are equal. The texture axes must not collapse to a line on
    // the face.
    Vec3 PointAt(float s, float t) const {
        const TextureAxes& axes = face.axes;
        const Vec3 along_s = Cross(axes.t_axis, face.normal), along_t = Cross(face.normal, axes.s_axis);
        const Vec3 corner = face.corners[0];
        const float ds = s - Dot(corner, axes.s_axis) - axes.s_offset,
                    dt = t - Dot(corner, axes.t_axis) - axes.t_offset;
        return corner + (along_s * ds + along_t * dt) / Dot(axes.s_axis, along_s);
    }

    // The nearest point of the face's outline, or nothing for a point within it.
    std::optional<Vec3> NearestOnOutline(Vec3 point) const {
        Vec3 nearest = face.corners[0];
        bool outside = false;
        for (size_t i = 0; i < face.corners.size(); i++) {
            const Vec3 from = face.corners[i], edge = face.corners[(i + 1) % face.corners.size()] - from;
            // With clockwise corners, this cross product points out of the face and is as long as
            // the edge. The test therefore means less than LIFT inside the edge, or beyond it.
            outside |= Dot(Cross(face.normal, edge), point - from) > -LIFT * Length(edge);
            const Vec3 foot = from + edge * std::clamp(Dot(point - from, edge) / Dot(edge, edge), 0.0f, 1.0f);
            if (Dot(point - foot, point - foot) < Dot(point - nearest, point - nearest))
                nearest = foot;
        }
        return outside ? std::optional(nearest) : std::nullopt;
    }

    // A tap beyond the face stays there, to match the next face, unless a wall is in between.
    void PlaceTaps() {
        // Corners are relative to the model's origin, while the taps are traced in world
        // coordinates just off the face.
        const Vec3 centre = CentreOf(face.Outline()).Narrowed(), shift = origin + face.normal * LIFT;
        // Row by row with four taps in succession: Add finds the sample as tap / 4, and the
        // lighting steps find the entry of TAPS as i % 4.
        for (int row = rows.first; row < rows.first + rows.count; row++)
            for (int column = columns.first; column < columns.first + columns.count; column++)
                for (const Tap& tap : TAPS) {
                    Vec3 point = PointAt((static_cast<float>(column) + tap.s) * LUXEL_SIZE,
                                         (static_cast<float>(row) + tap.t) * LUXEL_SIZE);
                    if (const std::optional<Vec3> edge = NearestOnOutline(point)) {
                        // One unit in from the edge, or at the centre when that is nearer, so that
                        // the test ray starts over the face.
                        const Vec3 inside = *edge + Normalized(centre - *edge) * std::min(1.0f, Length(centre - *edge));
                        if (Trace(inside + shift, point + shift).fill != Fill::Air)
                            point = inside;
                    }
                    taps.push_back(point + shift);
                }
    }

    void Add(int style, size_t tap, Vec3 color) {
        auto found = std::find_if(maps.begin(), maps.end(), [&](const StyleMap& m) { return m.style == style; });
        // A new style starts with black samples for the whole face, so all maps have the same
        // size.
        if (found == maps.end())
            found = maps.insert(found, {style, std::vector<Vec3>(taps.size() / TAPS.size())});
        Vec3& sample = found->samples[tap / TAPS.size()];
        // Each tap gives a quarter, so taps in shadow darken the sample simply by adding nothing.
        sample += color / TAPS.size();
        found->peak = std::max(found->peak, Brightest(sample));
    }

    // A spiral over the face's hemisphere, denser toward the normal as the light from there counts more.
    std::vector<Vec3> HemisphereRays() const {
        constexpr int COUNT = SKY_RAYS_PER_TAP * static_cast<int>(TAPS.size());
        // A normal near the vertical takes y as its helper, since a cross product with z would
        // nearly vanish.
        const Vec3 right =
            Normalized(Cross(std::abs(face.normal.z) > 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, face.normal));
        const Vec3 up = Cross(face.normal, right);
        std::vector<Vec3> rays;
        for (int i = 0; i < COUNT; i++) {
            // `share` is the squared distance from the normal's axis, which makes each ray a unit
            // vector: 0.25 gives 0.5 sideways and 0.87 along the normal. The density already
            // accounts for the angle, so the rays are averaged without weights.
            const float share = (static_cast<float>(i) + 0.5f) / COUNT;
            const Vec3 around = YawVector(GOLDEN_ANGLE * static_cast<float>(i)) * std::sqrt(share);
            rays.push_back(right * around.x + up * around.y + face.normal * std::sqrt(1 - share));
        }
        return rays;
    }

    Vec3 LightAlong(Vec3 point, Vec3 direction) const {
        const MapDaylight& day = map.daylight;
        // Without sky light only walls within CORNER_REACH matter, and the ray can stop there.
        const Hit hit = Trace(point, point + direction * (day.sky == Vec3() ? CORNER_REACH : SKY_DISTANCE));
        // A wall 18 units away leaves 18 / 72, a quarter, of the ambient light; from 72 on it
        // takes nothing away.
        if (hit.fill == Fill::Solid)
            return day.ambient * std::min(1.0f, Length(hit.point - point) / CORNER_REACH);
        return hit.fill == Fill::Sky ? day.ambient + day.sky : day.ambient;
    }

    void AddDaylight() {
        const MapDaylight& day = map.daylight;
        const std::vector<Vec3> rays = day.ambient + day.sky == Vec3() ? std::vector<Vec3>() : HemisphereRays();
        const Vec3 to_sun = Normalized(day.toward_sun);
        const float sun_cosine = day.sun == Vec3() ? 0 : Dot(to_sun, face.normal);
        for (size_t i = 0; i < taps.size(); i++) {
            Vec3 sum;
            // Each tap follows every fourth ray: tap 1 takes rays 1, 5, 9, 13, 17 and 21. Together
            // the four taps of a sample cover all 24.
            for (size_t ray = i % TAPS.size(); ray < rays.size(); ray += TAPS.size())
                sum += LightAlong(taps[i], rays[ray]) / SKY_RAYS_PER_TAP;
            const Vec3 sun = taps[i] + (to_sun + TAPS[i % TAPS.size()].in_light * SUN_SIZE) * SKY_DISTANCE;
            // The ray has to meet a sky brush; one that ends in open air brings no sun.
            if (sun_cosine > 0 && Trace(taps[i], sun).fill == Fill::Sky)
                sum += day.sun * std::lerp(GRAZING_SHARE, 1.0f, sun_cosine);
            // Added even when black, because this is what creates the map of style 0.
            Add(0, i, sum);
        }
    }

    void AddLight(const MapLight& light) {
        // All taps lie at the same height over the face's plane, so the first one tells for all
        // whether the light is behind it.
        if (Dot(light.origin - taps[0], face.normal) <= 0)
            return;
        for (size_t i = 0; i < taps.size(); i++) {
            const Vec3 to_light = light.origin - taps[i];
            // Distance and angle are measured to the light's centre; only the shadow ray goes to
            // the shifted source, so a light's size softens nothing but its shadows.
            const float nearness = 1 - Length(to_light) / light.range;
            const Vec3 source = light.origin + TAPS[i % TAPS.size()].in_light * light.size;
            if (nearness <= 0 || Trace(taps[i], source).fill != Fill::Air)
                continue;
            const float facing = std::lerp(GRAZING_SHARE, 1.0f, Dot(Normalized(to_light), face.normal));
            // The fading is quadratic: a light of brightness 200 and range 400, seen head-on from
            // 200 away, adds 200 * 0.5 * 0.5 = 50.
            Add(light.style, i, light.color * (light.brightness * nearness * nearness * facing));
        }
    }

    // The steady map, which the daylight made first, always stays.
    void KeepBrightestStyles() {
        constexpr float NOTICEABLE = 2;
        // Stable, so styles of equal peak keep the order of their lights and the output does not
        // vary. The dimmest map ends up last, where the loop takes it off.
        std::stable_sort(maps.begin() + 1, maps.end(), [](const auto& a, const auto& b) { return a.peak > b.peak; });
        while (maps.size() > MAX_STYLES || (maps.size() > 1 && maps.back().peak < NOTICEABLE))
            maps.pop_back();
    }

    // The factor that bends the sum of all styles smoothly under the ceiling.
    float Exposure(size_t sample) const {
        Vec3 total;
        for (const StyleMap& style_map : maps)
            total += style_map.samples[sample];
        // A total at the ceiling is scaled by 0.84, one at twice the ceiling by 0.49, and dim
        // light hardly at all. One factor for all channels keeps the hue.
        const float level = Brightest(total) / map.light_ceiling;
        return 1 / std::sqrt(std::sqrt(1 + level * level * level * level));
    }

    void Store() {
        for (const StyleMap& style_map : maps) {
            face.styles.push_back(style_map.style);
            for (size_t i = 0; i < style_map.samples.size(); i++) {
                // Every style of a sample gets the same factor, taken from the sum of the kept
                // styles, so that they stay under the ceiling when all are lit.
                const Vec3 color = style_map.samples[i] * Exposure(i);
                for (int channel = 0; channel < 3; channel++)
                    face.light.push_back(static_cast<uint8_t>(std::clamp(color[channel] + 0.5f, 0.0f, 255.0f)));
            }
        }
    }

    const Map& map;
    const Occluder& world;
    const Occluder* own;
    Vec3 origin;
    Face& face;
    // Declared after `face`, which must be set before their initialisers read it.
    LuxelRange columns, rows;
    std::vector<Vec3> taps; // in world coordinates, four to a sample
    std::vector<StyleMap> maps;
};

} // namespace

void BakeLight(const Map& map, std::vector<CompiledModel>& models) {
    const MapDaylight& day = map.daylight;
    // The faces keep their empty styles and samples.
    if (map.lights.empty() && day.ambient + day.sky + day.sun == Vec3())
        return;
    const Occluder world(models[0]);
    for (CompiledModel& model : models) {
        const Occluder own(model);
        // Each task writes only to its own face and shares the map and occluders for reading. A
        // face of the world gets no occluder of its own, which would trace the same tree twice.
        ForEachInParallel(model.faces.size(), [&](size_t i) {
            if (model.faces[i].HasLightmap())
                FaceBaker(map, world, &model == &models[0] ? nullptr : &own, model.origin, model.faces[i]).Bake();
        });
    }
}

} // namespace formats::bsp
