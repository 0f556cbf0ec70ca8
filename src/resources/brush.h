// A loaded map or brush model. Everything lies on the level's hunk and was checked by the loader, so every pointer and
// index in it can be trusted.
#pragma once

#include "core/bytes.h"
#include "core/math.h"
#include "core/text.h"

struct efrag;

// What fills a leaf. A map may hold other negative values; they are not solid.
enum Contents : int {
    CONTENTS_NODE = 0,
    CONTENTS_EMPTY = -1,
    CONTENTS_SOLID = -2,
    CONTENTS_WATER = -3,
    CONTENTS_SLIME = -4,
    CONTENTS_LAVA = -5,
    CONTENTS_SKY = -6,
};

// Chosen by a texture's name.
enum class TextureEffect { None, Water, Lava, Teleport, NoDraw, SkyLight, SkyRain, SkySnow };

struct BrushTexture {
    FixedString<15> name;       // in lower case
    int width = 0, height = 0;  // in the map, whatever the size of the image that replaces it
    int texture = 0;            // GL texture number; 0 for a layered sky
    int fullbright_texture = 0; // 0 for none
    bool has_alpha = false;
    int script = 0; // into rscript_table; 0 for none

    // This frame shows from anim_min up to anim_max, in tenths of a second modulo anim_total (0: not animated).
    int anim_total = 0, anim_min = 0, anim_max = 0;
    const BrushTexture* anim_next = nullptr;
    const BrushTexture* alternate = nullptr; // the first frame of the other chain

    TextureEffect effect = TextureEffect::None;
    Vec3 effect_color; // 0 to 255
};

struct TextureAxis {
    Vec3 direction;
    float offset = 0;

    // In texels.
    float At(Vec3 point) const { return Dot(point, direction) + offset; }
};

struct TexInfo {
    std::array<TextureAxis, 2> axes;       // s and t
    const BrushTexture* texture = nullptr; // never null once loaded
    bool special = false;                  // has no lightmap
};

struct PolyVertex {
    Vec3 position;
    float s = 0, t = 0;
    float light_s = 0, light_t = 0;
};

// A convex polygon. A subdivided surface has a list of them.
struct SurfacePoly {
    SurfacePoly* next = nullptr;
    std::span<PolyVertex> vertices;
};

enum SurfaceFlag : unsigned {
    SURFACE_BACK = 0x2, // faces away from its plane
    SURFACE_SKY = 0x4,
    SURFACE_TURBULENT = 0x10,
    SURFACE_TILED = 0x20, // subdivided, without a lightmap
    SURFACE_UNDERWATER = 0x80,
    SURFACE_GRASS = 0x100,
    SURFACE_MIRROR = 0x8000,
};

constexpr int MAX_SURFACE_STYLES = 4;
constexpr uint8_t NO_LIGHT_STYLE = 255;
constexpr int LIGHT_SAMPLE_SPACING = 16; // texels

struct Surface {
    const Plane* plane = nullptr;
    const TexInfo* texinfo = nullptr;
    unsigned flags = 0;
    std::span<const Vec3> corners;                    // the face's edges, resolved to points
    std::array<int, 2> texture_mins{}, extents{};     // in texels, multiples of LIGHT_SAMPLE_SPACING
    std::array<uint8_t, MAX_SURFACE_STYLES> styles{}; // up to the first NO_LIGHT_STYLE
    const uint8_t* samples = nullptr;                 // one RGB map for each style; null for none
    SurfacePoly* polys = nullptr;                     // made by the loader when tiled, else by the renderer

    // The renderer's.
    int visible_frame = 0;
    int lightmap_block = 0, light_s = 0, light_t = 0;
    int dynamic_frame = 0, dynamic_visit = 0;
    uint32_t dynamic_bits = 0;
    std::array<int, MAX_SURFACE_STYLES> cached_light{};
    bool cached_dynamic = false;

    int LightmapWidth() const { return extents[0] / LIGHT_SAMPLE_SPACING + 1; }
    int LightmapHeight() const { return extents[1] / LIGHT_SAMPLE_SPACING + 1; }
};

struct BspNode;
struct BspLeaf;

// What a node and a leaf share.
struct BspCell {
    int contents = CONTENTS_NODE;
    int visible_frame = 0; // the renderer's
    Vec3 mins, maxs;
    BspNode* parent = nullptr;

    bool IsLeaf() const { return contents < 0; }
    BspNode& AsNode();
    BspLeaf& AsLeaf();
    const BspNode& AsNode() const;
    const BspLeaf& AsLeaf() const;
};

struct BspNode : BspCell {
    const Plane* plane = nullptr;
    std::array<BspCell*, 2> children{}; // front, back
    std::span<Surface> surfaces;
};

constexpr int NUM_AMBIENT_SOUNDS = 4;

struct BspLeaf : BspCell {
    const uint8_t* compressed_vis = nullptr; // null: every leaf can be seen
    std::span<Surface*> surfaces;
    efrag* efrags = nullptr;
    std::array<uint8_t, NUM_AMBIENT_SOUNDS> ambient_levels{};
};

inline BspNode& BspCell::AsNode() {
    return static_cast<BspNode&>(*this);
}
inline BspLeaf& BspCell::AsLeaf() {
    return static_cast<BspLeaf&>(*this);
}
inline const BspNode& BspCell::AsNode() const {
    return static_cast<const BspNode&>(*this);
}
inline const BspLeaf& BspCell::AsLeaf() const {
    return static_cast<const BspLeaf&>(*this);
}

struct ClipNode {
    int plane = 0;
    std::array<int, 2> children{}; // front, back: a clip node, or negative Contents
};

// The solid parts of a model, grown by a box so that the box can be traced as a point.
struct Hull {
    const ClipNode* clip_nodes = nullptr;
    const Plane* planes = nullptr;
    int first_clip_node = CONTENTS_EMPTY; // the root: a clip node, or negative Contents
    Vec3 sweep_mins, sweep_maxs;
};

constexpr int NUM_HULLS = 4;

// A submodel shares every array with its map and differs in the first four members.
struct BrushData {
    std::span<Surface> own_surfaces;
    BspCell* root = nullptr;
    std::array<Hull, NUM_HULLS> hulls; // hull 0 is the node tree
    int visible_leaf_count = 0;        // leaves 1 to this have a bit in a visibility row

    bool version30 = false;
    int submodel_count = 0; // the map itself included
    std::span<Plane> planes;
    std::span<BspNode> nodes;
    std::span<BspLeaf> leaves; // leaf 0 is the solid outside
    std::span<Surface> surfaces;
    std::span<BrushTexture*> textures; // null for a missing one
    ByteSpan light_data;
    ByteSpan visibility;
    std::string_view entities;

    bool IsSubmodel() const { return own_surfaces.data() != surfaces.data(); }
};
