// Turns profiles into triangles.
#include "sample/models/mesh.h"

#include <tuple>

namespace sample {

namespace {

constexpr int MOST_FACETS = 6;
// Bands whose normals are less than about 45 degrees apart are smoothed into each other.
constexpr float SOFT_EDGE_COSINE = 0.7f;
// Close to unit length, which keeps its product with a normal within -1 to 1. It shines from the
// front, left and above in the model's own axes.
constexpr Vec3 KEY_LIGHT = {0.3f, 0.45f, 0.84f};
// The share of its tile's width that one facet shows; without it a flat face would show a single column of texels.
constexpr float FACET_SPREAD = 0.22f;

// Turns `a` toward `b` and `b` away from `a`; at 90 degrees the result is b and -a.
std::pair<Vec3, Vec3> Turned(Vec3 a, Vec3 b, float degrees) {
    const float cosine = std::cos(degrees * PI / 180), sine = std::sin(degrees * PI / 180);
    return {a * cosine + b * sine, b * cosine - a * sine};
}

// A circle of the profile, with the surface's normal (x outward, z up) and how far along the part it lies.
struct Rim {
    ProfilePoint point;
    Vec3 normal;
    float along = 0;
};

Vec3 Edge(ProfilePoint from, ProfilePoint to) {
    return {to.radius - from.radius, 0, to.height - from.height};
}

// Two rims for each band of the profile. Bands that meet at a shallow angle share a normal.
std::vector<Rim> RimsOf(std::span<const ProfilePoint> profile, bool round) {
    // A profile of n points gives 2(n - 1) rims, low and high in turn, the pairing that Lathe
    // relies on.
    std::vector<Rim> rims;
    float length = 0;
    for (size_t i = 1; i < profile.size(); i++) {
        const Vec3 edge = Edge(profile[i - 1], profile[i]);
        // A quarter turn of the edge: straight up gives straight outward. This is why profiles run
        // from the bottom up, and neighbouring points must differ for the edge to have a
        // direction.
        const Vec3 normal = Normalized({edge.z, 0, -edge.x});
        Vec3 first_normal = normal;
        // The last rim still holds its band's own normal here, so two plain normals are compared
        // before both rims get the blend. At a ball's widest circle the cosine is 0.72, so the
        // bands are blended.
        if (round && !rims.empty() && Dot(rims.back().normal, normal) > SOFT_EDGE_COSINE)
            first_normal = rims.back().normal = Normalized(rims.back().normal + normal);
        rims.push_back({profile[i - 1], first_normal, length});
        length += Length(edge);
        rims.push_back({profile[i], normal, length});
    }
    // The full length is known only now; dividing by it makes `along` run from 0 to 1.
    for (Rim& rim : rims)
        rim.along /= length;
    return rims;
}

// Holds references to the mesh and the place, so it must not outlive the Lathe call that makes it.
struct Turning {
    Mesh& mesh;
    const Place& place;
    Material material;
    int sides;

    bool Round() const { return sides > MOST_FACETS; }

    // `corner` and `facing` count sides around the axis. A profile's radius is that of the middle of a side.
    void AddVertex(const Rim& rim, int corner, float facing) {
        const float angle = (corner - 0.5f) * TAU / sides, normal_angle = (facing - 0.5f) * TAU / sides;
        // Corners lie further out than the middle of a side: 1.41 times the radius with four
        // sides, 1.15 with six.
        const float radius = rim.point.radius / std::cos(PI / sides);
        const Vec3 normal =
            place.Normal({rim.normal.x * std::cos(normal_angle), rim.normal.x * std::sin(normal_angle), rim.normal.z});
        // On a flat facet the corners are half a side from its middle, so the last term is -0.11
        // or 0.11. On a round part both counts agree and it is 0.
        const float lit = 0.5f + 0.48f * Dot(normal, KEY_LIGHT) + FACET_SPREAD * (corner - facing);
        mesh.vertices.push_back(
            {place.Point({radius * std::cos(angle), radius * std::sin(angle), rim.point.height}), normal});
        mesh.skin_points.push_back(SkinPointOf(material, lit, rim.along));
    }

    // Flat facets get four vertices each, so that each keeps its own normal. A round band shares
    // them between sides and needs 2(sides + 1), with the first edge repeated at the seam.
    void AddBand(const Rim& low, const Rim& high) {
        for (int side = 0; side < sides; side++) {
            // Round sides start from the last edge of the side before.
            for (int corner = Round() && side > 0 ? side + 1 : side; corner <= side + 1; corner++) {
                const float facing = Round() ? corner : side + 0.5f;
                AddVertex(low, corner, facing);
                AddVertex(high, corner, facing);
            }
            // The last four vertices are low and high of one edge, then low and high of the next.
            // A rim of radius 0 is a single point, so the triangle with two corners on it is left
            // out. Both triangles run clockwise seen from outside.
            const int first = static_cast<int>(mesh.vertices.size()) - 4;
            if (low.point.radius > 0)
                mesh.triangles.push_back({first, first + 1, first + 2});
            if (high.point.radius > 0)
                mesh.triangles.push_back({first + 2, first + 1, first + 3});
        }
    }
};

} // namespace

// Cross products of the axes keep a normal perpendicular to the surface even when Sized has
// stretched them unequally. Halving x turns a local (1, 1, 0) toward (1, 0.5, 0).
Vec3 Place::Normal(Vec3 local) const {
    return Normalized(Cross(y, z) * local.x + Cross(z, x) * local.y + Cross(x, y) * local.z);
}

// Turns are about the place's own axes, so in a chain each call starts from the result of the one
// before.
Place Place::Yaw(float degrees) const {
    Place turned = *this;
    std::tie(turned.x, turned.y) = Turned(x, y, degrees);
    return turned;
}

Place Place::Pitch(float degrees) const {
    Place turned = *this;
    std::tie(turned.z, turned.x) = Turned(z, x, degrees);
    return turned;
}

Place Place::Roll(float degrees) const {
    Place turned = *this;
    std::tie(turned.y, turned.z) = Turned(y, z, degrees);
    return turned;
}

void Mesh::Lathe(const Place& place, Material material, int sides, std::initializer_list<ProfilePoint> profile) {
    Turning turning{*this, place, material, sides};
    const std::vector<Rim> rims = RimsOf({profile.begin(), profile.size()}, turning.Round());
    for (size_t i = 0; i < rims.size(); i += 2)
        turning.AddBand(rims[i], rims[i + 1]);
}

void Mesh::Ball(const Place& place, Material material, float radius, int sides) {
    Lathe(place.Sized(radius), material, sides, {{0, -1}, {0.68f, -0.72f}, {0.97f, 0}, {0.68f, 0.72f}, {0, 1}});
}

// The section is a wedge with its edge inward. The profile returns to its first point to close the
// ring, and `radius` is the outer one.
void Mesh::Ring(const Place& place, Material material, float radius, float thickness, int sides) {
    const float inner = radius - thickness;
    Lathe(place, material, sides, {{inner, 0}, {radius, -thickness}, {radius, thickness}, {inner, 0}});
}

void Mesh::Rod(const Place& place, Material material, Vec3 from, Vec3 to, float radius, int sides) {
    const Vec3 run = to - from;
    // After the yaw x points along the level part of the run, and the pitch then tips z toward it
    // by the run's angle from upright. The ends are left open, and `from` and `to` must differ.
    const float yaw = std::atan2(run.y, run.x), pitch = std::atan2(std::hypot(run.x, run.y), run.z);
    const Place aimed = place.At(from.x, from.y, from.z).Yaw(yaw * 180 / PI).Pitch(pitch * 180 / PI);
    Lathe(aimed, material, sides, {{radius, 0}, {radius, Length(run)}});
}

void Mesh::Gear(const Place& place, Material material, float radius, int teeth) {
    const Place unit = place.Sized(radius);
    Lathe(unit, material, 8, {{0, -0.14f}, {0.8f, -0.12f}, {0.8f, 0.12f}, {0, 0.14f}});
    // Teeth start at 0.7, inside the disc's 0.8, so no gap shows, and end at 1.1. A gear of radius
    // 9 thus reaches 9.9.
    for (int tooth = 0; tooth < teeth; tooth++)
        Lathe(unit.Yaw(360.0f * tooth / teeth).Forward(), material, 4, {{0.15f, 0.7f}, {0.1f, 1.1f}, {0, 1.1f}});
}

} // namespace sample
