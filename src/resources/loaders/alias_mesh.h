// What the MDL and MD2 loaders share: an alias model while it is being read.
#pragma once

#include "resources/alias.h"
#include "resources/loaders/loaders.h"

struct AliasCommandList {
    std::vector<AliasCommand> commands;
    std::vector<AliasCorner> corners;
};

// The members of AliasHeader, able to grow.
struct AliasMesh {
    int vertex_count = 0, triangle_count = 0;
    int skin_width = 0, skin_height = 0;

    std::vector<AliasFrame> frames;
    std::vector<AliasPose> poses;
    std::vector<AliasSkin> skins;
    AliasCommandList list;
    std::vector<PackedVertex> vertices;
    Bytes skin_texels;

    // Reads vertex_count packed vertices. A normal outside vertex_normals becomes the first.
    void AddPose(ByteReader& reader, AliasPose pose);

    // An AliasHeader followed by its arrays.
    Bytes ToBlock() const;
};

struct MdlSkinPoint {
    bool on_seam = false;
    int s = 0, t = 0;
};

struct MdlTriangleRecord {
    int faces_front = 0;
    std::array<int, 3> vertices{};
};

// Joins triangles into strips and fans: each that is still free starts the longest of the six that it can.
AliasCommandList Mod_BuildAliasCommands(std::span<const MdlTriangleRecord> triangles,
                                        std::span<const MdlSkinPoint> points, int skin_width, int skin_height);

// Replaces the background, which is the area of one colour around the top-left texel, by the colours next to it, so
// that filtering does not bleed it into the model's edges.
void Mod_FillSkinBackground(std::span<uint8_t> texels, int width, int height);

// Sets the glow, the effect and the shadow, fullbright and mesh switches that go with an MDL model's name.
void Mod_ApplyNameTables(Model& model);
