// Lays compiled models out as the lumps of a BSP file.
#include "formats/map/bsp_file.h"

#include "formats/byte_writer.h"
#include "formats/map/texture_lump.h"

#include <algorithm>
#include <array>

namespace formats::bsp {
namespace {

// Turns compiled models into the bytes of one map file. BspWriter appends records to growing
// lumps, and a record's number is the count of its table just before it was added. For each model
// a Layout first settles the numbers of nodes and leaves; then nodes, leaves and faces are written
// in that order, since the first two name faces by the count the face table has before the model's
// own faces join it. Clip hulls follow once every model's faces are in. Finish puts the lumps
// behind a header and may return the coloured light separately.
constexpr int MAX_SIGNED = 32767, MAX_UNSIGNED = 65535;
constexpr int NO_OFFSET = -1;
constexpr int NO_STYLE = 255;
constexpr int NO_LIGHTMAP_FLAG = 1;
constexpr int OBLIQUE_PLANE_TYPE = 3; // plus the main axis
constexpr int LIT_VERSION = 1;
// The level falls evenly to zero over this distance, so a source 384 away is heard at half
// strength, 127 of 255.
constexpr double AMBIENT_SOUND_RANGE = 768;

// A lump of records of one size.
class Table {
public:
    // The limit is on the number of records, so the highest record number is one less; `what`
    // appears only in the error message.
    Table(const char* what, int most) : name(what), limit(most) {}

    int Count() const { return count; }

    // Begins the next record.
    ByteWriter& Next() {
        // Count() already includes the new record once this returns, so code that needs the new
        // record's number must read Count() first.
        if (++count > limit)
            throw std::length_error(std::string("map: too many ") + name);
        return lump;
    }

    // The number of the record with these bytes, which is added when it is new.
    int Share(const ByteWriter& record) {
        // The count is stored before Next raises it, so it is the number of the record about to be
        // added. Records are matched byte for byte, so values that differ in the last bit get
        // separate records.
        const auto [entry, is_new] = numbers.try_emplace(record.bytes, count);
        if (is_new)
            Next().Append(record.bytes);
        return entry->second;
    }

    ByteWriter lump;

private:
    const char* name;
    int limit;
    int count = 0;
    std::map<Bytes, int> numbers;
};

// Without negative zeros, which would make equal records differ.
Vec3 Plain(Vec3 v) {
    // Adding positive zero turns -0 into 0 and leaves other values unchanged.
    return v + Vec3();
}

// Rounds outwards to whole units, but first moves each bound inwards by the tolerance, so that a
// minimum a hair under 64 is written as 64 and not 63. Empty bounds become six zeros.
void WriteBounds(ByteWriter& out, const Bounds& bounds) {
    for (int axis = 0; axis < 3; axis++)
        out.I16(bounds.Empty() ? 0 : static_cast<int>(std::floor(bounds.mins[axis] + ON_EPSILON)));
    for (int axis = 0; axis < 3; axis++)
        out.I16(bounds.Empty() ? 0 : static_cast<int>(std::ceil(bounds.maxs[axis] - ON_EPSILON)));
}

// A zero byte is followed by the length of its run.
Bytes CompressRow(const Bytes& row) {
    // The row 5 0 0 0 7 packs to 5 0 3 7. After a zero in the row, the last packed byte is its
    // run's length, which is why it can be raised in place; at 255 a new pair begins.
    Bytes packed;
    for (size_t i = 0; i < row.size(); i++) {
        if (row[i] != 0)
            packed.push_back(row[i]);
        else if (i > 0 && row[i - 1] == 0 && packed.back() < UINT8_MAX)
            packed.back()++;
        else
            packed.insert(packed.end(), {0, 1});
    }
    return packed;
}

// What the file says of one model's nodes beyond the tree itself, by node.
struct Layout {
    struct Entry {
        int number = 0; // as a parent names it: a node's number, or -1 - a leaf's
        Bounds bounds;
        int first_face = 0, face_count = 0;
        std::vector<int> marks; // of a leaf: the faces that border on it, counted within the model
    };

    // The order matters: leaf bounds are set while numbering, node bounds are started by the
    // faces, and FitBounds then gathers both upwards.
    Layout(const CompiledModel& model, int first_node, int first_leaf) : entries(model.tree.nodes.size()) {
        NumberNodes(model.tree, first_node, first_leaf);
        PlaceFaces(model);
        FitBounds(model.tree);
    }

    std::vector<Entry> entries;
    std::vector<int> leaves; // those that are not solid; all solid ones are the file's leaf 0

private:
    // Numbers follow the order of the tree's list, and AddNodes and AddLeaves must write in that
    // same order for them to hold.
    void NumberNodes(const Tree& tree, int first_node, int first_leaf) {
        for (int i = 0; i < std::ssize(tree.nodes); i++) {
            if (!tree.nodes[i].IsLeaf()) {
                entries[i].number = first_node++;
            } else if (tree.nodes[i].fill == Fill::Solid) {
                entries[i].number = -1;
            } else {
                // Leaf 0 is the shared solid one, so the first open leaf of the first model is
                // number 1 and is written as -2.
                entries[i].number = -1 - first_leaf++;
                entries[i].bounds = tree.nodes[i].bounds;
                leaves.push_back(i);
            }
        }
    }

    void PlaceFaces(const CompiledModel& model) {
        for (int i = 0; i < std::ssize(model.faces); i++) {
            const Face& face = model.faces[i];
            const TreeNode& node = model.tree.nodes[face.node];
            Entry& entry = entries[face.node];
            // A node records only a first face and a count, so the faces of one node must stand
            // together in the model's list, as MakeFaces leaves them.
            if (entry.face_count++ == 0)
                entry.first_face = i;
            entry.bounds.Add(BoundsOf(face.Outline()));
            // Picks the child on the side the face looks towards: children[1] when it faces
            // against the node's plane. Only leaves on that side get the mark.
            const int child = node.children[node.plane.normal.Dot(face.normal) < 0];
            for (const Landing& landing : model.tree.Drop(child, face.Outline(), face.normal, Tree::Depth::Leaves))
                entries[landing.node].marks.push_back(i);
        }
    }

    void FitBounds(const Tree& tree) {
        // Going backwards finishes children before their parents, which relies on each child
        // having a higher index than its parent.
        for (size_t i = tree.nodes.size(); i-- > 0;)
            if (!tree.nodes[i].IsLeaf())
                for (const int child : tree.nodes[i].children)
                    entries[i].bounds.Add(entries[child].bounds);
    }
};

// Water is heard near water and slime, and wind near the sky, as far as they can be seen.
class AmbientSounds {
public:
    // Keeps a reference to the model and pointers to its leaves, so the model must outlive this
    // object. One leaf can be a source on both channels.
    AmbientSounds(const CompiledModel& compiled, const Layout& layout) : model(compiled) {
        for (const int leaf : layout.leaves) {
            const TreeNode& node = model.tree.nodes[leaf];
            const std::vector<int>& marks = layout.entries[leaf].marks;
            if (node.fill == Fill::Water || node.fill == Fill::Slime)
                sources.push_back({WATER, &node});
            if (std::any_of(marks.begin(), marks.end(), [&](int face) { return model.faces[face].IsSky(); }))
                sources.push_back({WIND, &node});
        }
    }

    std::array<uint8_t, 4> LevelsIn(const TreeNode& leaf) const {
        std::array<uint8_t, 4> levels = {};
        // A leaf whose cluster has no visibility row hears every source in range.
        const auto row = model.visibility.find(leaf.cluster);
        for (const Source& source : sources) {
            if (row != model.visibility.end() && !row->second.contains(source.leaf->cluster))
                continue;
            const double nearness =
                std::max(0.0, 1 - leaf.bounds.DistanceTo(source.leaf->bounds) / AMBIENT_SOUND_RANGE);
            // The nearest source sets the level of its channel; levels do not add up. The last two
            // of the four channels stay zero.
            levels[source.channel] = std::max(levels[source.channel], static_cast<uint8_t>(UINT8_MAX * nearness));
        }
        return levels;
    }

private:
    enum Channel { WATER, WIND };

    struct Source {
        Channel channel;
        const TreeNode* leaf;
    };

    const CompiledModel& model;
    std::vector<Source> sources;
};

// Makes one file: AddModels, then Finish. The tables run on across all models, so their limits
// apply to the map as a whole.
class BspWriter {
public:
    explicit BspWriter(const Map& map) : version(map.version), textures(map) {
        edges.Next().Zeros(4); // edge 0 could not be taken backwards
        // The 20 zeros stand for the bounds (12 bytes), the first face mark and the mark count
        // (4), and the sound levels (4).
        leaves.Next().I32(static_cast<int>(Fill::Solid)).I32(NO_OFFSET).Zeros(20);
    }

    // The faces' planes must have the low numbers, so every model's trees are added before any hull.
    void AddModels(const std::vector<CompiledModel>& compiled) {
        struct Placement {
            int head_node, leaf_count, first_face;
        };
        std::vector<Placement> placements;
        for (const CompiledModel& model : compiled) {
            // Layout takes the current counts as its first numbers, so it must be made before any
            // node or leaf of the model is added. The same goes for the placement.
            const Layout layout(model, nodes.Count(), leaves.Count());
            placements.push_back({nodes.Count(), static_cast<int>(layout.leaves.size()), faces.Count()});
            // Both calls use faces.Count() as the number of the model's first face, so the loop
            // that adds the faces has to come after them.
            AddNodes(model.tree, layout);
            AddLeaves(model, layout);
            for (const Face& face : model.faces)
                AddFace(face, model.tree.nodes[face.node].plane);
        }
        for (size_t i = 0; i < compiled.size(); i++) {
            const CompiledModel& model = compiled[i];
            std::vector<int> heads = {placements[i].head_node};
            for (const Tree& hull : model.hulls)
                heads.push_back(AddHull(hull));
            // A model record has four heads: the drawn tree and three hulls. Missing hulls repeat
            // the first one, so each model needs at least one.
            heads.resize(4, int{heads[1]});
            models.Vector(model.bounds.mins.Narrowed()).Vector(model.bounds.maxs.Narrowed()).Vector({});
            for (const int head : heads)
                models.I32(head);
            models.I32(placements[i].leaf_count).I32(placements[i].first_face).I32(std::ssize(model.faces));
        }
    }

    BuiltMap Finish(std::string_view entity_text) const {
        // The header identifies a lump only by its position, so this order is part of the format.
        const std::array lumps = {ByteWriter().String(entity_text).bytes,
                                  planes.lump.bytes,
                                  textures.Write(),
                                  vertexes.lump.bytes,
                                  visibility.bytes,
                                  nodes.lump.bytes,
                                  texinfo.lump.bytes,
                                  faces.lump.bytes,
                                  version == 30 ? light.bytes : GreyLight(),
                                  clipnodes.lump.bytes,
                                  leaves.lump.bytes,
                                  marksurfaces.lump.bytes,
                                  edges.lump.bytes,
                                  surfedges.bytes,
                                  models.bytes};
        ByteWriter file;
        // Reserves the directory, an offset and a length for each lump, to be patched once they
        // are known. With 15 lumps the header takes 124 bytes.
        file.I32(version).Zeros(8 * lumps.size());
        for (size_t i = 0; i < lumps.size(); i++) {
            file.PatchI32(4 + 8 * i, file.Size());
            // The length leaves out the padding that Align adds after the lump.
            file.PatchI32(8 + 8 * i, std::ssize(lumps[i]));
            file.Append(lumps[i]).Align(4);
        }
        // Version 30 carries its colours in the lighting lump. Other versions get grey there, and
        // the colours go into a second file when there is any light.
        if (version == 30 || light.bytes.empty())
            return {file.bytes};
        return {file.bytes, ByteWriter().Text("ZLIT").I32(LIT_VERSION).Append(light.bytes).bytes};
    }

private:
    int PlaneNumber(const HalfSpace& plane) {
        // An axial plane along y gets type 1, and a slanted one that leans mostly to y gets type
        // 4.
        const int type = plane.MainAxis() + (plane.IsAxial() ? 0 : OBLIQUE_PLANE_TYPE);
        return planes.Share(
            ByteWriter().Vector(Plain(plane.normal.Narrowed())).F32(static_cast<float>(plane.dist) + 0.0f).I32(type));
    }

    int TexinfoNumber(const Face& face) {
        ByteWriter record;
        record.Vector(Plain(face.axes.s_axis)).F32(face.axes.s_offset + 0.0f);
        record.Vector(Plain(face.axes.t_axis)).F32(face.axes.t_offset + 0.0f);
        return texinfo.Share(
            record.I32(textures.NumberOf(face.texture)).I32(face.HasLightmap() ? 0 : NO_LIGHTMAP_FLAG));
    }

    // An edge is stored from its lower vertex number to its higher, and is negative when taken the other way.
    int EdgeNumber(Vec3 from, Vec3 to) {
        const int a = vertexes.Share(ByteWriter().Vector(from)), b = vertexes.Share(ByteWriter().Vector(to));
        // Two faces that meet along an edge run it in opposite directions, so both find the same
        // record: one gets the number, the other its negative.
        const int number = edges.Share(ByteWriter().I16(std::min(a, b)).I16(std::max(a, b)));
        return a < b ? number : -number;
    }

    void AddFace(const Face& face, const HalfSpace& plane) {
        ByteWriter& out = faces.Next();
        // The second value is 1 when the face looks against the node's plane, so both facings can
        // share one plane record.
        out.I16(PlaneNumber(plane)).I16(plane.normal.Dot(face.normal) < 0);
        // An entry of surfedges takes 4 bytes, so this is the index of the face's first one; it
        // must be read before the loop below appends any.
        out.I32(surfedges.Size() / 4).I16(static_cast<int>(face.corners.size())).I16(TexinfoNumber(face));
        for (size_t i = 0; i < 4; i++)
            out.U8(i < face.styles.size() ? face.styles[i] : NO_STYLE);
        // Light is gathered at three bytes a sample. Version 30 stores byte offsets into it, while
        // elsewhere GreyLight leaves one byte a sample, so byte 300 becomes 100.
        out.I32(face.light.empty() ? NO_OFFSET : version == 30 ? light.Size() : light.Size() / 3);
        light.Append(face.light);
        for (size_t i = 0; i < face.corners.size(); i++)
            surfedges.I32(EdgeNumber(face.corners[i], face.corners[(i + 1) % face.corners.size()]));
    }

    void AddNodes(const Tree& tree, const Layout& layout) {
        for (size_t i = 0; i < tree.nodes.size(); i++) {
            const TreeNode& node = tree.nodes[i];
            if (node.IsLeaf())
                continue;
            ByteWriter& out = nodes.Next().I32(PlaneNumber(node.plane));
            for (const int child : node.children)
                out.I16(layout.entries[child].number);
            WriteBounds(out, layout.entries[i].bounds);
            // first_face counts within the model, whose faces are not in the table yet, so the
            // current count is the base. Nodes without faces write 0.
            out.I16(layout.entries[i].face_count ? faces.Count() + layout.entries[i].first_face : 0);
            out.I16(layout.entries[i].face_count);
        }
    }

    // Returns where each cluster's row begins.
    std::map<int, int> AddVisibility(const CompiledModel& model, const Layout& layout) {
        std::map<int, int> offsets;
        for (const auto& [cluster, seen] : model.visibility) {
            // One bit for each open leaf of the model, without the shared solid leaf: bit 0 is the
            // model's first open leaf. Ten leaves take two bytes, and leaf index 9 sets bit 1 of
            // the second.
            Bytes row((layout.leaves.size() + 7) / 8);
            for (size_t i = 0; i < layout.leaves.size(); i++)
                if (seen.contains(model.tree.nodes[layout.leaves[i]].cluster))
                    row[i / 8] |= static_cast<uint8_t>(1 << i % 8);
            offsets[cluster] = visibility.Size();
            visibility.Append(CompressRow(row));
        }
        return offsets;
    }

    void AddLeaves(const CompiledModel& model, const Layout& layout) {
        // Leaves of one cluster share a single row, so the rows are written first and looked up by
        // cluster below.
        const std::map<int, int> rows = AddVisibility(model, layout);
        const AmbientSounds sounds(model, layout);
        for (const int index : layout.leaves) {
            const TreeNode& leaf = model.tree.nodes[index];
            const std::vector<int>& marks = layout.entries[index].marks;
            ByteWriter& out = leaves.Next().I32(static_cast<int>(leaf.fill));
            out.I32(rows.contains(leaf.cluster) ? rows.at(leaf.cluster) : NO_OFFSET);
            WriteBounds(out, leaf.bounds);
            // The mark count of the table is read before this leaf's marks are added, which makes
            // it the index of the first of them.
            out.I16(marksurfaces.Count()).I16(static_cast<int>(marks.size())).Append(sounds.LevelsIn(leaf));
            for (const int face : marks)
                marksurfaces.Next().I16(faces.Count() + face);
        }
    }

    // Returns the head node.
    int AddHull(const Tree& hull) {
        // A child can stand later in the list than its parent, so all numbers are settled before
        // any record is written. Leaves are named by their negative fill value, nodes by their
        // clip node number.
        std::vector<int> numbers;
        int next = clipnodes.Count();
        for (const TreeNode& node : hull.nodes)
            numbers.push_back(node.IsLeaf() ? static_cast<int>(node.fill) : next++);
        for (const TreeNode& node : hull.nodes)
            if (!node.IsLeaf())
                clipnodes.Next()
                    .I32(PlaneNumber(node.plane))
                    .I16(numbers[node.children[0]])
                    .I16(numbers[node.children[1]]);
        // For a hull that is a single leaf this is its fill value, such as -1 for air, and no clip
        // node is added.
        return numbers[0];
    }

    Bytes GreyLight() const {
        Bytes grey;
        // Averages each triple, so 90, 120, 30 becomes 80. The sum is taken as int and cannot
        // overflow a byte.
        for (size_t i = 0; i < light.bytes.size(); i += 3)
            grey.push_back(static_cast<uint8_t>((light.bytes[i] + light.bytes[i + 1] + light.bytes[i + 2]) / 3));
        return grey;
    }

    int version;
    TextureLump textures;
    // Edges hold vertex numbers in 16 bits, hence the unsigned limit.
    Table planes = {"planes", INT32_MAX}, vertexes = {"vertexes", MAX_UNSIGNED}, edges = {"edges", INT32_MAX};
    // Children are signed 16-bit values whose negative half names leaves or fills, which leaves
    // 32767 for the counts here.
    Table nodes = {"nodes", MAX_SIGNED}, leaves = {"leaves", MAX_SIGNED}, clipnodes = {"clip nodes", MAX_SIGNED};
    Table faces = {"faces", MAX_SIGNED}, texinfo = {"texture alignments", MAX_SIGNED};
    Table marksurfaces = {"faces in leaves", MAX_SIGNED};
    ByteWriter visibility, light, surfedges, models;
};

} // namespace

BuiltMap WriteBspFile(const Map& map, const std::vector<CompiledModel>& models, std::string_view entity_text) {
    BspWriter writer(map);
    writer.AddModels(models);
    return writer.Finish(entity_text);
}

} // namespace formats::bsp
