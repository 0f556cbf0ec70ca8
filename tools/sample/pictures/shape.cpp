// Builds shapes and measures distances to them.
#include "sample/pictures/shape.h"

#include <limits>

namespace sample {

namespace {

// Turns digit strings and simple measures into lists of points, and finds how far a point lies
// from the result. The builders close a filled path by repeating its first point, because
// NearestEdge joins only consecutive points. A pen radius widens the paths without adding points.
constexpr float FAR_AWAY = std::numeric_limits<float>::max();
constexpr int CIRCLE_POINTS = 24;

// A shape without points returns the start value, so its Mins lie above its Maxs.
Vec3 Extreme(const Shape& shape, Vec3 start, Vec3 (*choose)(Vec3, Vec3)) {
    for (const Path& path : shape.paths)
        for (Vec3 point : path)
            start = choose(start, point);
    return start;
}

} // namespace

Shape Shape::Moved(float x, float y) const {
    Shape moved = *this;
    for (Path& path : moved.paths)
        for (Vec3& point : path)
            point += {x, y, 0};
    return moved;
}

Vec3 Shape::Mins() const {
    return Extreme(*this, Splat(FAR_AWAY), Min);
}

Vec3 Shape::Maxs() const {
    return Extreme(*this, Splat(-FAR_AWAY), Max);
}

Edge NearestEdge(const Shape& shape, Vec3 point) {
    Vec3 nearest;
    float nearest_square = FAR_AWAY;
    bool inside = false;
    for (const Path& path : shape.paths) {
        // Starting with the first point joined to itself lets a path of one point, such as a Disc,
        // be measured. A path must not be empty.
        Vec3 from = path[0];
        for (Vec3 to : path) {
            const Vec3 run = to - from, offset = point - from;
            // Saturate keeps the nearest spot between the segment's ends. The test for equal
            // points avoids dividing by zero.
            const Vec3 away = from == to ? offset : offset - run * Saturate(Dot(offset, run) / Dot(run, run));
            if (Dot(away, away) < nearest_square) {
                nearest = away;
                nearest_square = Dot(away, away);
            }
            // Counts edges crossed to the right of the point; an odd count means inside, so a path
            // within another cuts a hole. Level edges fail the first test, so run.y is never 0
            // here.
            if (shape.filled && (from.y > point.y) != (to.y > point.y) && offset.x < run.x * offset.y / run.y)
                inside = !inside;
            from = to;
        }
    }
    const float sign = inside ? -1 : 1;
    // Inside, the offset points away from the edge inward, so it is flipped along with the
    // distance. In a 10 by 10 box, (4, 5) gives -4 and an outward direction to the left.
    return {sign * Length(nearest) - shape.radius, Normalized(nearest) * sign};
}

Shape Strokes(std::string_view grid, float scale, float radius) {
    Shape shape = {{}, radius};
    for (size_t i = 0; i < grid.size(); i += 2) {
        // A blank is skipped and starts a new path: "00 11" gives two paths of one point each. An
        // unpaired last digit makes at() throw.
        if (i == 0 || grid[i] == ' ') {
            shape.paths.emplace_back();
            i += grid[i] == ' ';
        }
        shape.paths.back().push_back({(grid[i] - '0') * scale, (grid.at(i + 1) - '0') * scale, 0});
    }
    return shape;
}

Shape Solid(std::string_view grid, float scale) {
    Shape shape = Strokes(grid, scale, 0);
    shape.filled = true;
    for (Path& path : shape.paths)
        path.push_back(path[0]);
    return shape;
}

Shape Box(float x, float y, float width, float height) {
    return {{{{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}}}, 0, true};
}

Shape Disc(float x, float y, float radius) {
    return {{{{x, y}}}, radius};
}

Shape Circle(float x, float y, float radius) {
    return Starburst(x, y, radius, radius, CIRCLE_POINTS);
}

Shape Starburst(float x, float y, float outer, float inner, int points, float turn) {
    Path path;
    // Corners alternate between the radii, clockwise from the top, so Circle gets 48 of them.
    for (int i = 0; i < 2 * points; i++) {
        const float angle = TAU * turn + PI * i / points, radius = i % 2 == 0 ? outer : inner;
        path.push_back({x + radius * std::sin(angle), y - radius * std::cos(angle), 0});
    }
    path.push_back(path[0]);
    return {{path}, 0, true};
}

Shape Outline(Shape shape, float radius) {
    shape.radius = radius;
    shape.filled = false;
    return shape;
}

} // namespace sample
