// A loaded alias model, MDL or MD2: one block of the cache. The loader checked every index in it, normals included.
#pragma once

#include "core/text.h"
#include "core/vec3.h"

#include <cstdint>
#include <span>

// An array further on in the same block. It holds a distance, not a pointer, so the cache may move the block; a copy
// would point nowhere.
template <class T>
class BlockArray {
public:
    BlockArray() = default;
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;

    void PointAt(std::span<const T> items) {
        distance = reinterpret_cast<const char*>(items.data()) - reinterpret_cast<const char*>(this);
        count = static_cast<int>(items.size());
    }

    int size() const { return count; }
    const T* begin() const { return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(this) + distance); }
    const T* end() const { return begin() + count; }
    const T& operator[](int index) const { return begin()[index]; }
    std::span<const T> span() const { return {begin(), end()}; }

private:
    ptrdiff_t distance = 0;
    int count = 0;
};

struct PackedVertex {
    uint8_t x = 0, y = 0, z = 0;
    uint8_t normal = 0; // into vertex_normals
};

struct AliasPose {
    Vec3 scale, origin; // the same for all poses of an MDL

    Vec3 Unpack(PackedVertex vertex) const {
        return origin + Vec3{scale.x * vertex.x, scale.y * vertex.y, scale.z * vertex.z};
    }
};

constexpr int FRAME_NAME_SIZE = 16;

// One pose, or in an MDL a timed group of several.
struct AliasFrame {
    int first_pose = 0, pose_count = 1;
    float interval = 0.1f; // seconds that each pose shows; always above 0, and 0.1 for a single pose
    FixedString<FRAME_NAME_SIZE> name;
};

constexpr int SKIN_SLOTS = 4;

struct AliasSkin {
    std::array<int, SKIN_SLOTS> textures{};            // shown in turn; 0 for an MD2 skin without an image
    std::array<int, SKIN_SLOTS> fullbright_textures{}; // 0 for none
};

struct AliasCorner {
    float s = 0, t = 0;
    int vertex = 0;

    bool operator==(const AliasCorner&) const = default;
};

// A triangle strip or fan over at least three consecutive corners.
struct AliasCommand {
    bool is_fan = false;
    int first_corner = 0, corner_count = 0;
    bool may_glow = false; // false when no skin has a fullbright texel under it

    bool operator==(const AliasCommand&) const = default;
};

struct AliasHeader {
    int vertex_count = 0, triangle_count = 0;
    int skin_width = 0, skin_height = 0; // MDL only

    BlockArray<AliasFrame> frames; // frames, poses and skins are never empty
    BlockArray<AliasPose> poses;
    BlockArray<AliasSkin> skins;
    BlockArray<AliasCommand> commands;
    BlockArray<AliasCorner> corners;
    BlockArray<PackedVertex> vertices; // pose after pose
    BlockArray<uint8_t> skin_texels;   // skin after skin

    std::span<const PackedVertex> PoseVertices(int pose) const {
        return vertices.span().subspan(pose * vertex_count, static_cast<size_t>(vertex_count));
    }

    std::span<const AliasCorner> Corners(const AliasCommand& command) const {
        return {corners.begin() + command.first_corner, static_cast<size_t>(command.corner_count)};
    }

    // The palette indices of an MDL's skin, for recolouring; empty for an MD2.
    std::span<const uint8_t> SkinTexels(int skin) const {
        const auto size = static_cast<size_t>(skin_width) * skin_height;
        return skin_texels.span().subspan(static_cast<size_t>(skin) * size, size);
    }
};
