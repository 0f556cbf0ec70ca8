// The map builder's geometry in double precision: planes, convex polygons and convex solids.
#pragma once

#include "formats/map/brush.h"

namespace formats::bsp {

// A point this near to a plane lies on it.
constexpr double ON_EPSILON = 0.01;

// No coordinate of a map reaches this far, so that bounds fit the file's 16 bits.
constexpr double WORLD_LIMIT = 30000;

struct Point {
    double x = 0, y = 0, z = 0;

    Point() = default;
    Point(double east, double north, double up) : x(east), y(north), z(up) {}
    Point(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    Vec3 Narrowed() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    double& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    Point operator-() const { return {-x, -y, -z}; }
    Point operator+(const Point& p) const { return {x + p.x, y + p.y, z + p.z}; }
    Point operator-(const Point& p) const { return {x - p.x, y - p.y, z - p.z}; }
    Point operator*(double s) const { return {x * s, y * s, z * s}; }

    double Dot(const Point& p) const { return x * p.x + y * p.y + z * p.z; }
    Point Cross(const Point& p) const { return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x}; }
    double Length() const { return std::sqrt(Dot(*this)); }
    Point Unit() const { return *this * (1 / Length()); }
};

// The unit vector of axis 0, 1 or 2.
Point AxisVector(int axis);

// Empty until something is added.
struct Bounds {
    Point mins = {1e9, 1e9, 1e9}, maxs = {-1e9, -1e9, -1e9};

    void Add(const Point& point);
    void Add(const Bounds& other);
    bool Empty() const { return mins.x > maxs.x; }
    Bounds Grown(double margin) const;
    double DistanceTo(const Bounds& other) const;

    bool Touches(const Bounds& other) const {
        return mins.x <= other.maxs.x + ON_EPSILON && other.mins.x <= maxs.x + ON_EPSILON &&
               mins.y <= other.maxs.y + ON_EPSILON && other.mins.y <= maxs.y + ON_EPSILON &&
               mins.z <= other.maxs.z + ON_EPSILON && other.mins.z <= maxs.z + ON_EPSILON;
    }
};

struct HalfSpace {
    Point normal;
    double dist = 0;

    double Height(const Point& point) const { return normal.Dot(point) - dist; }
    HalfSpace operator-() const { return {-normal, -dist}; }

    // The axis that the normal is nearest to, and whether it lies along it.
    int MainAxis() const;
    bool IsAxial() const { return std::abs(normal[MainAxis()]) == 1; }

    // Of a plane and its opposite, the one whose normal is positive on its main axis.
    HalfSpace Canonical() const { return normal[MainAxis()] > 0 ? *this : -*this; }
};

// Convex, and clockwise when seen from the front.
using Polygon = std::vector<Point>;

enum class Where { Front, Back, On, Across };

Where Locate(const Polygon& polygon, const HalfSpace& plane, double epsilon = ON_EPSILON);

// The part in front of the plane; nothing for a polygon that lies on it.
Polygon FrontPart(const Polygon& polygon, const HalfSpace& plane, double epsilon = ON_EPSILON);

Bounds BoundsOf(const Polygon& polygon);
Point CentreOf(const Polygon& polygon);
double AreaOf(const Polygon& polygon);

// A polygon of a surface, facing along its plane's normal.
struct Facet {
    HalfSpace plane;
    Polygon polygon;
    const Material* material = nullptr; // null when it is not drawn
    Fill front = Fill::Air;

    Facet With(Polygon part) const { return {plane, std::move(part), material, front}; }
    Facet Flipped() const;
};

// A convex volume whose sides face outward; it has none when it is empty.
struct Solid {
    std::vector<Facet> sides;
    Bounds bounds;
    Fill fill = Fill::Solid;

    static Solid Box(const Bounds& box, Fill box_fill);

    // Removes what lies in front of the plane.
    void Cut(const HalfSpace& plane, const Material* material = nullptr);

    // The whole of the plane that lies inside.
    Polygon Section(const HalfSpace& plane) const;

    Polygon Corners() const;
    bool Contains(const Point& point) const;
};

} // namespace formats::bsp
