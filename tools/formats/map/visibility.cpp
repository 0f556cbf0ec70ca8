// Which parts of a map can see which: lines of sight followed through the openings between its clusters.
#include "formats/map/visibility.h"

#include "formats/map/parallel.h"

namespace formats::bsp {
namespace {

// The chains of openings multiply in a wide open map. Past this many steps an opening settles for its rough answer.
constexpr int MAX_STEPS = 4000;

class OpeningSet {
public:
    OpeningSet() = default;
    explicit OpeningSet(size_t count) : words((count + WORD_BITS - 1) / WORD_BITS) {}

    bool Has(size_t opening) const { return words[opening / WORD_BITS] >> opening % WORD_BITS & 1; }
    void Add(size_t opening) { words[opening / WORD_BITS] |= uint64_t{1} << opening % WORD_BITS; }

    OpeningSet operator&(OpeningSet other) const {
        for (size_t i = 0; i < words.size(); i++)
            other.words[i] &= words[i];
        return other;
    }

    bool Includes(const OpeningSet& other) const {
        return std::equal(words.begin(), words.end(), other.words.begin(),
                          [](uint64_t ours, uint64_t theirs) { return (theirs & ~ours) == 0; });
    }

private:
    static constexpr size_t WORD_BITS = 64;
    std::vector<uint64_t> words;
};

// One way through the boundary of two clusters; the plane faces `to`.
struct Opening {
    int from = 0, to = 0;
    HalfSpace plane;
    Polygon polygon;
    OpeningSet rough; // those that lie beyond it and can be reached without turning back
};

struct Network {
    std::vector<Opening> openings;
    std::vector<std::vector<size_t>> exits; // by node

    void Add(Opening opening) {
        exits[opening.from].push_back(openings.size());
        openings.push_back(std::move(opening));
    }
};

Network FindOpenings(const Tree& tree, const Visibility& open_clusters) {
    Network network;
    network.exits.resize(tree.nodes.size());
    for (const TreeNode& node : tree.nodes) {
        if (node.section.empty())
            continue;
        const Point& normal = node.plane.normal;
        for (const Landing& front : tree.Drop(node.children[0], node.section, normal, Tree::Depth::Clusters)) {
            if (!open_clusters.contains(front.node))
                continue;
            for (const Landing& back : tree.Drop(node.children[1], front.polygon, -normal, Tree::Depth::Clusters)) {
                if (!open_clusters.contains(back.node))
                    continue;
                network.Add({back.node, front.node, node.plane, back.polygon});
                network.Add({front.node, back.node, -node.plane, back.polygon});
            }
        }
    }
    return network;
}

bool Reaches(const Polygon& polygon, const HalfSpace& plane) {
    const Where where = Locate(polygon, plane);
    return where == Where::Front || where == Where::Across;
}

OpeningSet RoughSight(const Network& network, const Opening& eye) {
    OpeningSet reached(network.openings.size());
    std::vector<int> pending = {eye.to};
    while (!pending.empty()) {
        const int cluster = pending.back();
        pending.pop_back();
        for (const size_t exit : network.exits[cluster]) {
            const Opening& next = network.openings[exit];
            if (!reached.Has(exit) && Reaches(next.polygon, eye.plane) && Reaches(eye.polygon, -next.plane)) {
                reached.Add(exit);
                pending.push_back(next.to);
            }
        }
    }
    return reached;
}

// Tries each plane through an edge of `edges` and a corner of `corners`. Where one parts the two polygons, a line
// through both stays on one side of it ever after: that of `corners` for a positive `keep`.
void ClipToPartingPlanes(Polygon& target, const Polygon& edges, const Polygon& corners, double keep) {
    for (size_t i = 0; i < edges.size() && !target.empty(); i++) {
        const Point edge = edges[(i + 1) % edges.size()] - edges[i];
        for (const Point& corner : corners) {
            const Point across = edge.Cross(corner - edges[i]);
            if (across.Length() < ON_EPSILON)
                continue;
            HalfSpace plane = {across.Unit(), across.Unit().Dot(corner)};
            const Where side = Locate(edges, plane);
            if (side == Where::Front)
                plane = -plane;
            if (side == Where::On || side == Where::Across || Locate(corners, plane) != Where::Front)
                continue;
            target = FrontPart(target, keep > 0 ? plane : -plane);
            break;
        }
    }
}

// Everything that can be seen through one opening.
class Sight {
public:
    Sight(const Network& all, const Opening& through) : network(all), eye(through), seen(all.openings.size()) {
        Look(eye.polygon, {}, eye.to, eye.rough);
    }

    const OpeningSet& Seen() const { return steps > MAX_STEPS ? eye.rough : seen; }

private:
    // Follows the lines from `source`, a part of the eye, that enter the cluster through `window`.
    void Look(const Polygon& source, const Polygon& window, int cluster, const OpeningSet& possible) {
        for (const size_t exit : network.exits[cluster]) {
            if (!possible.Has(exit))
                continue;
            const Opening& next = network.openings[exit];
            const OpeningSet beyond = possible & next.rough;
            if (seen.Has(exit) && seen.Includes(beyond))
                continue;
            if (++steps > MAX_STEPS)
                return;
            const Polygon facing = FrontPart(source, -next.plane);
            Polygon target = FrontPart(next.polygon, eye.plane);
            ClipToPartingPlanes(target, facing, window, 1);
            ClipToPartingPlanes(target, window, facing, -1);
            if (facing.empty() || target.empty())
                continue;
            seen.Add(exit);
            Look(facing, target, next.to, beyond);
        }
    }

    const Network& network;
    const Opening& eye;
    OpeningSet seen;
    int steps = 0;
};

} // namespace

Visibility ComputeVisibility(const Tree& tree, const Space& structure) {
    Visibility visibility;
    for (int i = 0; i < std::ssize(tree.nodes); i++)
        if (tree.nodes[i].cluster == i && structure.FillAt(tree.nodes[i].centre) == Fill::Air)
            visibility[i] = {i};

    Network network = FindOpenings(tree, visibility);
    std::vector<Opening>& openings = network.openings;
    ForEachInParallel(openings.size(), [&](size_t i) { openings[i].rough = RoughSight(network, openings[i]); });
    std::vector<OpeningSet> seen(openings.size());
    ForEachInParallel(openings.size(), [&](size_t i) { seen[i] = Sight(network, openings[i]).Seen(); });

    for (size_t i = 0; i < openings.size(); i++) {
        std::set<int>& row = visibility[openings[i].from];
        row.insert(openings[i].to);
        for (size_t j = 0; j < openings.size(); j++)
            if (seen[i].Has(j))
                row.insert(openings[j].to);
    }
    return visibility;
}

} // namespace formats::bsp
