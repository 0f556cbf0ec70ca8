// Small model files laid out field by field, without the writers of tools/formats, so that a writer and its loader
// cannot be wrong together.
#pragma once

#include "formats/byte_writer.h"

#include <array>

// A pool: air above z = 32 (leaf 1), water down to z = 0 (leaf 2) and rock below. Face 0 is the floor, 256 by 128
// units of texture 0 with 17 by 9 light samples; face 1 is the surface of the water, with texture 1. Submodels 1 and
// 2 have a node and a clip node of their own, and show face 1.
struct HandMap {
    enum Lump {
        Entities,
        Planes,
        Textures,
        Vertexes,
        Visibility,
        Nodes,
        Texinfo,
        Faces,
        Lighting,
        Clipnodes,
        Leaves,
        Marksurfaces,
        Edges,
        Surfedges,
        Models,
        LumpCount
    };

    static constexpr int SAMPLE_COUNT = 17 * 9;

    // Its textures are "Floor" and "*water", of 16 by 16 texels.
    explicit HandMap(int file_version = 29);

    // An empty entry is a missing texture.
    void SetTextures(const std::vector<Bytes>& textures);

    Bytes File() const;

    int version;
    std::array<formats::ByteWriter, LumpCount> lumps;
};

// A square texture of one palette index, with a palette in which colour i is (i, 1, 2).
Bytes HandMiptex(std::string_view name, int size = 16, int index = 0);

// A square of two triangles. Skin 0 is single and skin 1 a group of three; frame 0 is "stand" and frame 1 a group of
// two poses.
Bytes HandMdl();

// A fan over four vertices with the skin "skins/hide.pcx" and the frames "a" and "b".
Bytes HandMd2();

// A single frame of 2 by 1 texels, then a group of two.
Bytes HandSprite();

// Overwrites a little-endian field.
void Patch(Bytes& file, size_t offset, int64_t value, size_t size = 4);
