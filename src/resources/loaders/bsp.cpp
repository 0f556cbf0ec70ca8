// The map loader, for versions 29 and 30: faces, the tree, the hulls and the submodels.
#include "resources/loaders/bsp.h"

#include "core/console.h"
#include "core/memory/hunk.h"
#include "resources/hooks.h"

namespace {

// Turns the bytes of a map into linked structures on the hunk for drawing, tracing and visibility.
// The entry function checks the version and hands over to a reader object, which cuts the file
// into lumps and reads them in order of dependence, so that each index can be checked against a
// table that is already filled. Trees are checked for cycles and depth before anything recurses
// through them. The first model record completes the map itself, and the others become copies of
// it with their own roots, bounds and faces.
constexpr int BSP_VERSION_Z1 = 29, BSP_VERSION_HL = 30;

// In the order of the file's header.
enum Lump {
    LUMP_ENTITIES,
    LUMP_PLANES,
    LUMP_TEXTURES,
    LUMP_VERTEXES,
    LUMP_VISIBILITY,
    LUMP_NODES,
    LUMP_TEXINFO,
    LUMP_FACES,
    LUMP_LIGHTING,
    LUMP_CLIPNODES,
    LUMP_LEAVES,
    LUMP_MARKSURFACES,
    LUMP_EDGES,
    LUMP_SURFEDGES,
    LUMP_MODELS,
    NUM_LUMPS,
};

// Bytes in one record, indexed by Lump. The reads for a record must add up to this: a node takes 4
// for its plane, 4 for two children, 12 for its box and 4 for its faces, 24 in all.
constexpr std::array<size_t, NUM_LUMPS> RECORD_SIZES = {1, 20, 1, 12, 1, 24, 40, 20, 1, 8, 28, 2, 4, 4, 64};

constexpr int NO_OFFSET = -1;
constexpr int TEXINFO_SPECIAL = 0x1;
// Extents are multiples of 16, so the largest that passes is 4080, which makes a lightmap 256
// samples wide.
constexpr int MAX_LIT_EXTENT = 4095;
constexpr int LIQUID_EXTENT = 16384;

// Far beyond any real map; within them floats still tell whole units apart, and recursive walks have stack enough.
constexpr float MAX_COORDINATE = 1 << 20;
// Also keeps the conversion to int in range when extents are computed, and serves there as the
// starting value for the minimum and maximum.
constexpr float MAX_TEXTURE_COORDINATE = 1 << 26;
constexpr int MAX_TREE_DEPTH = 2048;

struct BspEdge {
    uint16_t from = 0, to = 0; // vertex numbers
};

struct HullBox {
    Vec3 mins, maxs;
};

// Entry 0 stays empty because hull 0 is made from the node tree; the loop that reads this table
// starts at 1.
constexpr std::array<HullBox, NUM_HULLS> HULL_BOXES_Z1 = {{
    {},
    {{-16, -16, -24}, {16, 16, 32}},
    {{-32, -32, -24}, {32, 32, 64}},
    {{-16, -16, -24}, {16, 16, 32}},
}};

constexpr std::array<HullBox, NUM_HULLS> HULL_BOXES_HL = {{
    {},
    {{-16, -16, -36}, {16, 16, 36}},
    {{-32, -32, -32}, {32, 32, 32}},
    {{-16, -16, -18}, {16, 16, 18}},
}};

// The first prefix of a texture's name that matches gives its surfaces their flags.
constexpr std::pair<std::string_view, unsigned> SURFACE_KINDS[] = {
    {"sky", SURFACE_SKY | SURFACE_TILED},     {"window02_1", SURFACE_MIRROR},           {"grx_", SURFACE_GRASS},
    {"*", SURFACE_TURBULENT | SURFACE_TILED}, {"!", SURFACE_TURBULENT | SURFACE_TILED},
};

// Looks up one entry after checking its index. The index is 64 bits wide, so signed and unsigned
// 16 or 32-bit file values arrive unchanged and a negative one is caught.
template <class Table>
auto& Entry(Table& table, int64_t index, const char* fault) {
    Require(index >= 0 && index < std::ssize(table), fault);
    return table[static_cast<size_t>(index)];
}

// The sum is taken in 64 bits, so two large 32-bit values cannot wrap past the check. An empty run
// may start right at the table's end.
template <class T>
std::span<T> Run(std::span<T> table, int64_t first, int64_t count, const char* fault) {
    Require(first >= 0 && count >= 0 && first + count <= std::ssize(table), fault);
    return table.subspan(static_cast<size_t>(first), static_cast<size_t>(count));
}

// Braces evaluate their items from left to right, so x, y and z are read in file order. Function
// arguments would not promise that; the other brace lists filled from a reader depend on it too.
Vec3 ReadShortVector(ByteReader& record) {
    return {static_cast<float>(record.I16()), static_cast<float>(record.I16()), static_cast<float>(record.I16())};
}

unsigned SurfaceKind(std::string_view texture_name) {
    for (const auto& [prefix, flags] : SURFACE_KINDS) {
        if (texture_name.starts_with(prefix))
            return flags;
    }
    return 0;
}

// Snaps the face's texel range outwards to the sample grid. Coordinates from 5 to 40 give first 0
// and last 3, so texture_mins is 0, extents is 48 and the lightmap has 4 samples on that axis.
void Mod_ComputeSurfaceExtents(Surface& surface) {
    for (size_t axis = 0; axis < 2; axis++) {
        float low = MAX_TEXTURE_COORDINATE, high = -MAX_TEXTURE_COORDINATE;
        for (Vec3 corner : surface.corners) {
            const float coordinate = surface.texinfo->axes[axis].At(corner);
            // The texinfo axes are read without a check of their own. A NaN fails this comparison
            // too, so the casts to int below get finite numbers.
            Require(std::abs(coordinate) < MAX_TEXTURE_COORDINATE, "a wild texture coordinate");
            low = std::min(low, coordinate);
            high = std::max(high, coordinate);
        }
        const int first = static_cast<int>(std::floor(low / LIGHT_SAMPLE_SPACING));
        const int last = static_cast<int>(std::ceil(high / LIGHT_SAMPLE_SPACING));
        surface.texture_mins[axis] = first * LIGHT_SAMPLE_SPACING;
        surface.extents[axis] = (last - first) * LIGHT_SAMPLE_SPACING;
        if (!surface.texinfo->special && surface.extents[axis] > MAX_LIT_EXTENT)
            Host_Error("Bad surface extents");
    }
}

// Bytes for one map per style in use. With one style and extents of 48 by 16 that is 1 * 4 * 2
// samples, times BYTES_PER_SAMPLE. A face whose first style is NO_LIGHT_STYLE needs 0.
int64_t LightBytes(const Surface& surface) {
    const auto styles =
        std::find(surface.styles.begin(), surface.styles.end(), NO_LIGHT_STYLE) - surface.styles.begin();
    return styles * surface.LightmapWidth() * surface.LightmapHeight() * BYTES_PER_SAMPLE;
}

// Takes the nodes from the roots down, each once all its parents are done; those on a cycle never come up.
void RequireShallowAndAcyclic(std::span<const ClipNode> nodes) {
    struct Links {
        int waiting_parents = 0, depth = 0;
    };
    std::vector<Links> links(nodes.size());
    for (const ClipNode& node : nodes) {
        for (int child : node.children) {
            // Negative children are contents and have no links. This check also covers the
            // unchecked index in the second walk.
            if (child >= 0)
                Entry(links, child, "a child outside the tree").waiting_parents++;
        }
    }

    std::vector<size_t> ready;
    for (size_t i = 0; i < nodes.size(); i++) {
        if (links[i].waiting_parents == 0)
            ready.push_back(i);
    }
    // The list grows while it is walked, so it is walked by index; push_back may move its storage.
    for (size_t done = 0; done < ready.size(); done++) {
        const size_t parent = ready[done];
        Require(links[parent].depth < MAX_TREE_DEPTH, "a tree that is too deep");
        for (int child : nodes[parent].children) {
            if (child < 0)
                continue;
            Links& link = links[static_cast<size_t>(child)];
            // Nodes leave the list in order of depth, so the last parent to write here is the
            // deepest. If A leads to B and C, and B to C, then C gets 1 from A, then 2 from B, and
            // is listed only then.
            link.depth = links[parent].depth + 1;
            if (--link.waiting_parents == 0)
                ready.push_back(static_cast<size_t>(child));
        }
    }
    // Nodes below a cycle are missing from the list as well as those on it. An empty table passes.
    Require(ready.size() == nodes.size(), "a cycle in a tree");
}

// Recursion is bounded by the depth check made in Mod_BuildDrawHull. A leaf that hangs under
// several nodes keeps the parent visited last.
void Mod_LinkNodeParents(BspCell& cell, BspNode* parent) {
    cell.parent = parent;
    if (cell.IsLeaf())
        return;
    for (BspCell* child : cell.AsNode().children)
        Mod_LinkNodeParents(*child, &cell.AsNode());
}

// Holds what is needed during one load. The brush member refers to the target model's own data, so
// whatever is stored there is in place when submodels are copied from that model.
class MapReader {
public:
    explicit MapReader(ModelLoad& target) : load(target), brush(target.model.brush) {}

    // The header arrives just past the version number. Faces need corners, planes and texinfos;
    // leaves need marksurfaces and visibility; nodes need the leaves' contents. The visibility
    // check waits for the submodels, because the first of them supplies the number of visible
    // leaves.
    void Read(ByteReader header) {
        for (ByteSpan& lump : lumps) {
            const int offset = header.I32(), length = header.I32();
            // The offset of an empty lump is ignored, so it may hold anything.
            lump = length == 0 ? ByteSpan() : header.Slice(offset, length);
        }
        Mod_ReadEntityLump();
        Mod_ReadVertexLump();
        Mod_ReadEdgeLump();
        Mod_ReadSurfedgeLump();
        Mod_ReadTextures(load, lumps[LUMP_TEXTURES]);
        Mod_ReadPlaneLump();
        Mod_ReadTexinfoLump();
        Mod_ReadFaceLump();
        LightFaces();
        Mod_ParseMarksurfaces();
        Mod_ReadVisLump();
        Mod_ReadLeafLump();
        Mod_ReadNodeLump();
        Mod_BuildDrawHull();
        Mod_ReadClipnodeLump();
        Mod_ReadSubmodelLump();
        CheckVisibilityRows();
        Mod_LinkNodeParents(*brush.root, nullptr);
    }

private:
    struct LitFace {
        Surface* surface;
        int64_t offset; // into the RGB samples
    };

    // A remainder means that the lump does not consist of whole records, which is fatal: 50 bytes
    // of faces would be two and a half.
    size_t Count(Lump lump) const {
        if (lumps[lump].size() % RECORD_SIZES[lump] != 0)
            Sys_Fatal("MOD_LoadBmodel: funny lump size in %s", load.model.name.c_str());
        return lumps[lump].size() / RECORD_SIZES[lump];
    }

    template <class T>
    std::span<T> Allocate(Lump lump) const {
        return Hunk_AllocArray<T>(Count(lump), load.hunk_name);
    }

    int PlaneNumber(int number) const {
        Entry(brush.planes, number, "a plane outside its lump");
        return number;
    }

    const Plane* PlaneAt(int number) const { return brush.planes.data() + PlaneNumber(number); }

    // A negative number stands for a leaf.
    BspCell* CellAt(int number) const {
        // -1 is leaf 0 and -2 is leaf 1. Subtracting in this order cannot overflow, even for the
        // lowest int.
        if (number < 0)
            return &Entry(brush.leaves, -1 - number, "a leaf outside its lump");
        return &Entry(brush.nodes, number, "a node outside its lump");
    }

    // The cell as hull 0 knows it.
    int ClipNumber(const BspCell& cell) const {
        // Contents are negative and node indices are not, so one int can hold either.
        return cell.IsLeaf() ? cell.contents : static_cast<int>(&cell.AsNode() - brush.nodes.data());
    }

    void Mod_ReadEntityLump() {
        // The text is copied because the model keeps a view of it beyond the load, while the lump
        // is only a view of the file.
        brush.entities = Hunk_CopyString(Com_UpToNul(AsText(lumps[LUMP_ENTITIES])), load.hunk_name);
        if (load.is_level)
            resource_hooks.clear_sky_box();
        Mod_ReadWorldspawnKeys(brush.entities);
    }

    void Mod_ReadVertexLump() {
        vertexes.resize(Count(LUMP_VERTEXES));
        ByteReader reader(lumps[LUMP_VERTEXES]);
        for (Vec3& vertex : vertexes) {
            vertex = reader.Vector();
            // A NaN or an infinite length fails this test as well.
            Require(Length(vertex) < MAX_COORDINATE, "a wild vertex");
        }
    }

    void Mod_ReadEdgeLump() {
        edges.resize(Count(LUMP_EDGES));
        ByteReader reader(lumps[LUMP_EDGES]);
        for (BspEdge& edge : edges)
            edge = {reader.U16(), reader.U16()};
    }

    // Resolves each surfedge to the point where it starts, so the edges and vertexes need not outlast the load.
    void Mod_ReadSurfedgeLump() {
        corners = Allocate<Vec3>(LUMP_SURFEDGES);
        ByteReader reader(lumps[LUMP_SURFEDGES]);
        for (Vec3& corner : corners) {
            // Widened to 64 bits so that std::abs also works for the lowest 32-bit number. -5
            // means edge 5, starting at its second vertex.
            const int64_t number = reader.I32(); // negative for an edge taken backwards
            const BspEdge& edge = Entry(edges, std::abs(number), "an edge outside its lump");
            corner = Entry(vertexes, number < 0 ? edge.to : edge.from, "a vertex outside its lump");
        }
    }

    void Mod_ReadPlaneLump() {
        brush.planes = Allocate<Plane>(LUMP_PLANES);
        ByteReader reader(lumps[LUMP_PLANES]);
        for (Plane& plane : brush.planes) {
            plane.normal = Mod_ReadFiniteVector(reader);
            plane.dist = Mod_ReadFinite(reader);
            // Read as unsigned, so a negative type becomes a huge number and ends up as PLANE_ANY,
            // like other values above it. Clamping before the cast keeps 256 from turning into 0.
            plane.type = static_cast<uint8_t>(std::min<uint32_t>(reader.U32(), PLANE_ANY));
        }
    }

    // Gives null both for a map without a texture lump and for a texture that is missing from it;
    // the caller puts a substitute in its place.
    const BrushTexture* TextureAt(int number) const {
        if (lumps[LUMP_TEXTURES].empty())
            return nullptr;
        if (number >= std::ssize(brush.textures))
            Sys_Fatal("miptex >= loadmodel->numtextures");
        return Entry(brush.textures, number, "a negative texture number");
    }

    void Mod_ReadTexinfoLump() {
        texinfos = Allocate<TexInfo>(LUMP_TEXINFO);
        ByteReader reader(lumps[LUMP_TEXINFO]);
        for (TexInfo& texinfo : texinfos) {
            for (TextureAxis& axis : texinfo.axes)
                axis = {reader.Vector(), reader.F32()};
            const BrushTexture* texture = TextureAt(reader.I32());
            const bool special = reader.I32() & TEXINFO_SPECIAL;
            texinfo.texture = texture ? texture : &R_CreateNoTexture();
            // A face with the substitute texture loses its special mark, so it is held to the lit
            // extent limit and its light offset must be valid.
            texinfo.special = texture && special;
        }
    }

    void ReadFace(ByteReader& reader, Surface& surface) {
        surface.plane = PlaneAt(reader.U16());
        const bool faces_away = reader.I16() != 0;
        const int first_edge = reader.I32(), edge_count = reader.I16();
        // Also turns away negative counts, and guarantees corners for the extents computation.
        Require(edge_count >= 3, "a face with fewer than three edges");
        surface.corners = Run(corners, first_edge, edge_count, "a face's edges outside their lump");
        surface.texinfo = &Entry(texinfos, reader.U16(), "a texinfo outside its lump");
        surface.styles = {reader.U8(), reader.U8(), reader.U8(), reader.U8()};
        const int64_t light_offset = reader.I32();

        // The texinfo must be set first, as the texture's name decides the flags. This assigns the
        // whole field; leaves add SURFACE_UNDERWATER later.
        surface.flags = SurfaceKind(surface.texinfo->texture->name) | (faces_away ? SURFACE_BACK : 0u);
        Mod_ComputeSurfaceExtents(surface);
        if (surface.flags & SURFACE_TURBULENT) {
            // Replaces the computed extents with a fixed square centred on zero, from -8192 to
            // 8192 on both axes.
            surface.texture_mins.fill(-LIQUID_EXTENT / 2);
            surface.extents.fill(LIQUID_EXTENT);
        }
        // Tiled faces get their polygons now and no light, whatever their offset says. For the
        // others, a version 29 offset counts single bytes and is scaled to the RGB data, while a
        // version 30 offset is used as it stands.
        if (surface.flags & SURFACE_TILED)
            R_TessellateWarpSurface(surface, load.hunk_name);
        else if (light_offset != NO_OFFSET)
            lit_faces.push_back({&surface, brush.version30 ? light_offset : light_offset * BYTES_PER_SAMPLE});
    }

    void Mod_ReadFaceLump() {
        brush.surfaces = Allocate<Surface>(LUMP_FACES);
        ByteReader reader(lumps[LUMP_FACES]);
        for (Surface& surface : brush.surfaces)
            ReadFace(reader, surface);
    }

    void LightFaces() {
        int64_t needed = 0;
        for (const LitFace& face : lit_faces) {
            // Finds where the furthest lit face ends: faces ending at 300 and 540 make it 540.
            // Special faces are left out because their offsets may be meaningless.
            if (!face.surface->texinfo->special)
                needed = std::max(needed, face.offset + LightBytes(*face.surface));
        }
        const ByteSpan lump = lumps[LUMP_LIGHTING];
        brush.light_data = brush.version30 ? Mod_ReadLightingHL(load, lump) : Mod_ReadLightingZ1(load, lump, needed);
        // Without light data, samples stays null on all faces.
        if (brush.light_data.empty())
            return;

        // Nothing lights a special face, so its offset need not mean anything.
        for (const LitFace& face : lit_faces) {
            const bool inside =
                face.offset >= 0 && face.offset + LightBytes(*face.surface) <= std::ssize(brush.light_data);
            Require(inside || face.surface->texinfo->special, "a face's light outside its lump");
            if (inside)
                face.surface->samples = brush.light_data.data() + face.offset;
        }
    }

    void Mod_ParseMarksurfaces() {
        marksurfaces = Allocate<Surface*>(LUMP_MARKSURFACES);
        ByteReader reader(lumps[LUMP_MARKSURFACES]);
        for (Surface*& mark : marksurfaces) {
            const size_t number = reader.U16();
            if (number >= brush.surfaces.size())
                Sys_Fatal("Mod_ParseMarksurfaces: bad surface number");
            mark = &brush.surfaces[number];
        }
    }

    void Mod_ReadVisLump() { brush.visibility = Mod_CopyToHunk(lumps[LUMP_VISIBILITY], load.hunk_name); }

    void ReadLeaf(ByteReader& reader, BspLeaf& leaf) const {
        leaf.contents = reader.I32();
        Require(leaf.IsLeaf(), "a leaf without contents");
        const int row = reader.I32();
        // Only the start of the row is checked here. Its length depends on the number of visible
        // leaves, which is not known until the submodels are read.
        if (row != NO_OFFSET && !brush.visibility.empty())
            leaf.compressed_vis = &Entry(brush.visibility, row, "a visibility row outside its lump");
        leaf.mins = ReadShortVector(reader);
        leaf.maxs = ReadShortVector(reader);
        const int first_mark = reader.U16(), mark_count = reader.U16();
        leaf.surfaces = Run(marksurfaces, first_mark, mark_count, "a leaf's faces outside their lump");
        for (uint8_t& level : leaf.ambient_levels)
            level = reader.U8();

        // Applies to any contents but empty, solid and sky included. A face listed by several
        // leaves is flagged as soon as one of them is not empty.
        if (leaf.contents != CONTENTS_EMPTY) {
            for (Surface* surface : leaf.surfaces)
                surface->flags |= SURFACE_UNDERWATER;
        }
    }

    void Mod_ReadLeafLump() {
        Require(Count(LUMP_LEAVES) <= MAX_MAP_LEAVES, "too many leaves");
        brush.leaves = Allocate<BspLeaf>(LUMP_LEAVES);
        ByteReader reader(lumps[LUMP_LEAVES]);
        for (BspLeaf& leaf : brush.leaves)
            ReadLeaf(reader, leaf);
    }

    void Mod_ReadNodeLump() {
        brush.nodes = Allocate<BspNode>(LUMP_NODES);
        ByteReader reader(lumps[LUMP_NODES]);
        for (BspNode& node : brush.nodes) {
            node.plane = PlaneAt(reader.I32());
            for (BspCell*& child : node.children) {
                child = CellAt(reader.I16());
                // Leaves may be shared, as the solid leaf 0 usually is, so they get their parents
                // later. The test reads contents, which is why leaves are loaded before nodes.
                if (child->IsLeaf())
                    continue;
                // Sharing would make recursive walks visit a subtree once per parent, doubling at
                // each shared level. A closed loop can still pass here, since each node in it has
                // one parent; RequireShallowAndAcyclic finds it.
                Require(!child->parent, "a node with two parents");
                child->parent = &node;
            }
            node.mins = ReadShortVector(reader);
            node.maxs = ReadShortVector(reader);
            const int first_face = reader.U16(), face_count = reader.U16();
            node.surfaces = Run(brush.surfaces, first_face, face_count, "a node's faces outside their lump");
        }
    }

    // Rewrites the node tree as clip nodes with the same numbering, so that hull 0 can be traced
    // like the others. Its sweep box stays zero, and ReadSubmodel sets its root.
    void Mod_BuildDrawHull() {
        const std::span<ClipNode> copies = Allocate<ClipNode>(LUMP_NODES);
        std::transform(brush.nodes.begin(), brush.nodes.end(), copies.begin(), [this](const BspNode& node) {
            return ClipNode{static_cast<int>(node.plane - brush.planes.data()),
                            {ClipNumber(*node.children[0]), ClipNumber(*node.children[1])}};
        });
        RequireShallowAndAcyclic(copies);
        brush.hulls[0] = {.clip_nodes = copies.data(), .planes = brush.planes.data()};
    }

    void Mod_ReadClipnodeLump() {
        clip_nodes = Allocate<ClipNode>(LUMP_CLIPNODES);
        ByteReader reader(lumps[LUMP_CLIPNODES]);
        for (ClipNode& node : clip_nodes)
            node = {PlaneNumber(reader.I32()), {reader.I16(), reader.I16()}};
        RequireShallowAndAcyclic(clip_nodes);

        const auto& boxes = brush.version30 ? HULL_BOXES_HL : HULL_BOXES_Z1;
        // Hulls 1 to 3 share one node array and differ in box and root. The root stays
        // CONTENTS_EMPTY until ReadSubmodel sets it.
        for (size_t i = 1; i < NUM_HULLS; i++)
            brush.hulls[i] = {clip_nodes.data(), brush.planes.data(), CONTENTS_EMPTY, boxes[i].mins, boxes[i].maxs};
    }

    int ClipRoot(int head_node) const {
        // A map without collision hulls leaves its head nodes 0.
        if (head_node == 0 && clip_nodes.empty())
            return CONTENTS_EMPTY;
        // Only the upper end is checked, because a negative head node is contents and passes
        // through as it is.
        Require(head_node < std::ssize(clip_nodes), "a head node outside its lump");
        return head_node;
    }

    void ReadSubmodel(ByteReader& reader, Model& model) const {
        // Widens the box by one unit on each side, so -16 to 16 becomes -17 to 17. The radius
        // below is taken from the widened box.
        model.mins = Mod_ReadFiniteVector(reader) - Splat(1);
        model.maxs = Mod_ReadFiniteVector(reader) + Splat(1);
        model.radius = Mod_BoundsRadius(model.mins, model.maxs);
        reader.Vector(); // the origin, which nothing uses

        BrushData& own = model.brush;
        own.root = CellAt(reader.I32());
        // The root may be a leaf; the hull then starts with its contents and has no nodes to walk.
        own.hulls[0].first_clip_node = ClipNumber(*own.root);
        for (size_t i = 1; i < NUM_HULLS; i++)
            own.hulls[i].first_clip_node = ClipRoot(reader.I32());
        own.visible_leaf_count = reader.I32();
        // Leaf 0 is not counted, so 10 leaves allow at most 9 visible ones. CheckVisibilityRows
        // relies on this when it takes its subspan.
        Entry(own.leaves, own.visible_leaf_count, "more visible leaves than leaves");
        const int first_face = reader.I32(), face_count = reader.I32();
        own.own_surfaces = Run(own.surfaces, first_face, face_count, "a model's faces outside their lump");
    }

    void Mod_ReadSubmodelLump() {
        Require(Count(LUMP_MODELS) >= 1, "no model");
        Require(Count(LUMP_MODELS) <= MAX_MOD_KNOWN, "too many submodels");
        brush.submodel_count = static_cast<int>(Count(LUMP_MODELS));
        ByteReader reader(lumps[LUMP_MODELS]);
        // The map's own record comes first, so that each copy below starts with the shared arrays
        // and settings. ReadSubmodel then replaces the bounds, roots, leaf count and faces.
        ReadSubmodel(reader, load.model);
        for (int i = 1; i < brush.submodel_count; i++) {
            Model& submodel = load.submodels.emplace_back(load.model);
            submodel.name = Com_Format("*%i", i);
            ReadSubmodel(reader, submodel);
        }
    }

    void CheckVisibilityRows() const {
        Bytes row(Mod_VisRowLength(brush.visible_leaf_count));
        const uint8_t* end = brush.visibility.data() + brush.visibility.size();
        // Expands the row of each leaf from 1 to the map's visible count into a scratch buffer,
        // just to learn whether it is complete. Leaves without a row are skipped.
        for (const BspLeaf& leaf : brush.leaves.subspan(1, static_cast<size_t>(brush.visible_leaf_count))) {
            if (leaf.compressed_vis)
                Require(Mod_ExpandVisRow({leaf.compressed_vis, end}, row), "a visibility row that ends too soon");
        }
    }

    ModelLoad& load;
    BrushData& brush;
    // Views into the file.
    std::array<ByteSpan, NUM_LUMPS> lumps;
    std::vector<Vec3> vertexes;
    std::vector<BspEdge> edges;
    // These spans lie on the hunk, unlike the vectors above, because surfaces and leaves keep
    // pointing into them after the reader is gone.
    std::span<Vec3> corners;
    std::span<TexInfo> texinfos;
    std::span<Surface*> marksurfaces;
    std::span<ClipNode> clip_nodes;
    std::vector<LitFace> lit_faces;
};

} // namespace

bool Mod_LoadBrushModel(ModelLoad& load) {
    ByteReader header(load.file);
    const int version = header.I32();
    if (version != BSP_VERSION_Z1 && version != BSP_VERSION_HL) {
        Con_Write("Mod_LoadBrushModel: %s has wrong version number (%i should be %i (Z1) or %i (HL))\n",
                  load.model.name.c_str(), version, BSP_VERSION_Z1, BSP_VERSION_HL);
        return false;
    }

    // These members are set before the read because submodels are copied from this model during
    // it, and the reader picks its lighting and hull boxes by version30.
    load.model.type = ModelType::Brush;
    load.model.numframes = 2; // the regular and the alternate texture animation
    load.model.brush.version30 = version == BSP_VERSION_HL;
    MapReader(load).Read(header);
    // Set after the whole map has been read; it tells the version of the latest brush model to get
    // this far.
    mod_version30 = load.model.brush.version30;
    return true;
}
