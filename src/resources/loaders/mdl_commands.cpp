// Turns an MDL model's triangles into strips and fans.
#include "resources/loaders/alias_mesh.h"

#include <optional>

namespace {

// One side of a triangle, in its winding order.
struct Edge {
    // The comparison goes through the members in this order, so sorting brings equal edges of one
    // side together with the earliest triangle first. FindEdge depends on that.
    int faces_front, from, to;
    int triangle, start; // `start` is the place of `from` in the triangle

    auto operator<=>(const Edge&) const = default;
};

// A run of n triangles has n + 2 vertices, since growing it adds one of each.
struct Run {
    bool is_fan = false;
    std::vector<int> vertices, triangles;
};

// Holds the three directed edges of the triangles in sorted order, and a flag for those already
// used. The caller goes through the triangles in ascending order and calls TakeLongest for one
// that is not taken yet.
class RunFinder {
public:
    explicit RunFinder(std::span<const MdlTriangleRecord> mesh) : triangles(mesh), taken(mesh.size()) {
        for (int triangle = 0; triangle < std::ssize(triangles); triangle++) {
            for (int start = 0; start < 3; start++)
                edges.push_back(
                    {Side(triangle), Vertex(triangle, start), Vertex(triangle, start + 1), triangle, start});
        }
        std::sort(edges.begin(), edges.end());
    }

    bool IsTaken(int triangle) const { return taken[static_cast<size_t>(triangle)]; }

    // Fans are tried before strips, and the first of equally long runs wins.
    Run TakeLongest(int first) {
        Run best;
        for (bool is_fan : {true, false}) {
            for (int start = 0; start < 3; start++) {
                // Grow leaves no marks behind, so the six attempts start from the same state. The
                // winner alone is marked afterwards.
                Run run = Grow(first, start, is_fan);
                if (run.triangles.size() > best.triangles.size())
                    best = std::move(run);
            }
        }
        Mark(best.triangles, true);
        return best;
    }

private:
    int Side(int triangle) const { return triangles[static_cast<size_t>(triangle)].faces_front; }

    int Vertex(int triangle, int place) const {
        // Wraps around the triangle, so that callers can pass start + 2: from place 2 that is 4,
        // which means place 1.
        return triangles[static_cast<size_t>(triangle)].vertices[static_cast<size_t>(place % 3)];
    }

    void Mark(std::span<const int> numbers, bool is_taken) {
        for (int triangle : numbers)
            taken[static_cast<size_t>(triangle)] = is_taken;
    }

    // The edge in the earliest triangle after `first` that is on the same side of the skin.
    const Edge* FindEdge(int first, int from, int to) const {
        // With `first + 1` and 0 this is the smallest key that could match, so the search stops at
        // the earliest suitable triangle.
        const auto edge = std::lower_bound(edges.begin(), edges.end(), Edge{Side(first), from, to, first + 1, 0});
        const bool found =
            edge != edges.end() && edge->faces_front == Side(first) && edge->from == from && edge->to == to;
        return found ? &*edge : nullptr;
    }

    Run Grow(int first, int start, bool is_fan) {
        Run run{is_fan, {Vertex(first, start), Vertex(first, start + 1), Vertex(first, start + 2)}, {first}};
        // A neighbour with the same winding runs along the shared edge the other way. After a, b,
        // c a strip therefore looks for c to b, and a fan for a to c.
        int from = run.vertices[is_fan ? 0 : 2], to = run.vertices[is_fan ? 2 : 1];
        // If the earliest match is taken the run ends, without a look at later triangles on the
        // same edge.
        for (const Edge* edge; (edge = FindEdge(first, from, to)) && !IsTaken(edge->triangle);) {
            // The corner opposite the shared edge. With a new vertex d, a fan goes on with a to d
            // and a strip with c to d. At the next vertex e, the strip replaces `from` instead and
            // looks for e to d.
            const int vertex = Vertex(edge->triangle, edge->start + 2);
            (is_fan || run.triangles.size() % 2 == 1 ? to : from) = vertex;
            run.vertices.push_back(vertex);
            run.triangles.push_back(edge->triangle);
            // Marked during growth so that the run cannot take a triangle twice. `first` needs no
            // mark, as FindEdge looks only beyond it.
            taken[static_cast<size_t>(edge->triangle)] = true;
        }
        Mark(run.triangles, false);
        return run;
    }

    std::span<const MdlTriangleRecord> triangles;
    std::vector<bool> taken;
    std::vector<Edge> edges;
};

// Texel 0 of 8 maps to 0.0625, the middle of the texel and not its edge.
float TexelCenter(double texel, int size) {
    return static_cast<float>((texel + 0.5) / size);
}

} // namespace

AliasCommandList Mod_BuildAliasCommands(std::span<const MdlTriangleRecord> triangles,
                                        std::span<const MdlSkinPoint> points, int skin_width, int skin_height) {
    AliasCommandList list;
    RunFinder finder(triangles);
    for (int first = 0; first < std::ssize(triangles); first++) {
        if (finder.IsTaken(first))
            continue;
        const Run run = finder.TakeLongest(first);
        // Added before its corners, so the size of the corner list is the place of the first one.
        list.commands.push_back(
            {run.is_fan, static_cast<int>(list.corners.size()), static_cast<int>(run.vertices.size())});

        // The back of the model lies on the right half of the skin.
        const double seam_shift = triangles[static_cast<size_t>(first)].faces_front ? 0 : skin_width / 2;
        for (int vertex : run.vertices) {
            const MdlSkinPoint& point = points[static_cast<size_t>(vertex)];
            // One side holds for the whole run, because FindEdge does not cross sides. On a skin 8
            // wide, a seam point at 3 moves to 7 for the back; points off the seam stay put.
            const double s = point.s + (point.on_seam ? seam_shift : 0);
            list.corners.push_back({TexelCenter(s, skin_width), TexelCenter(point.t, skin_height), vertex});
        }
    }
    return list;
}
