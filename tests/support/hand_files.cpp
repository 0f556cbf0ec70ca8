// The bytes of the hand-made model files.
#include "support/hand_files.h"

using formats::ByteWriter;

namespace {

// Appends each value as a 16-bit field. The list is typed int, so negative numbers and 0x0201 can
// stand side by side without casts.
void Shorts(ByteWriter& out, std::initializer_list<int> values) {
    for (int value : values)
        out.I16(value);
}

void Words(ByteWriter& out, std::initializer_list<int> values) {
    for (int value : values)
        out.I32(value);
}

// The loop makes plane 0 and vertices 0 to 3 at the floor, z = 0, then plane 1 and vertices 4 to 7
// at the water's surface, z = 32. Everything after it refers to them by these numbers.
void AddFaces(HandMap& map) {
    auto& lumps = map.lumps;
    for (float z : {0.0f, 32.0f}) {
        lumps[HandMap::Planes].Vector({0, 0, 1}).F32(z).I32(2);
        lumps[HandMap::Vertexes].Vector({0, 0, z}).Vector({0, 128, z}).Vector({256, 128, z}).Vector({256, 0, z});
    }
    // Pairs of vertices, one pair to an edge. Edge 0 is a dummy, because a surfedge gives
    // direction by its sign and zero has none.
    Shorts(lumps[HandMap::Edges], {0, 0, 0, 1, 1, 2, 3, 2, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4});
    // A negative number walks its edge backwards: edge 3 is stored as (3, 2), so -3 goes from 2 to
    // 3 and the floor closes as 0, 1, 2, 3.
    Words(lumps[HandMap::Surfedges], {1, 2, -3, 4, 5, 6, 7, 8});
    // The offset of 16 moves s to 16 through 272 over the 256 units. At one light sample per 16
    // texels that is 17 samples, and t from 0 to 128 gives 9.
    lumps[HandMap::Texinfo].Vector({1, 0, 0}).F32(16).Vector({0, 1, 0}).F32(0).I32(0).I32(0);
    lumps[HandMap::Texinfo].Vector({1, 0, 0}).F32(16).Vector({0, 2, 0}).F32(0).I32(1).I32(1);
    // Plane, side, first surfedge, edge count, texinfo, four light styles and the light offset.
    // Style 255 ends the list, so the floor has one style and the water, with offset -1, has no
    // light.
    lumps[HandMap::Faces].I16(0).I16(0).I32(0).I16(4).I16(0).Append(Bytes{0, 255, 255, 255}).I32(0);
    lumps[HandMap::Faces].I16(1).I16(1).I32(4).I16(4).I16(1).Append(Bytes{255, 255, 255, 255}).I32(-1);
    // Version 30 stores three bytes for a sample, so the lump grows from 153 bytes to 459.
    for (int i = 0; i < HandMap::SAMPLE_COUNT * (map.version == 30 ? 3 : 1); i++)
        lumps[HandMap::Lighting].U8(i + 10);
}

void AddTrees(HandMap& map) {
    auto& lumps = map.lumps;
    // A plane, two children, bounds and a range of faces. A negative child is leaf -1 - child:
    // here -2 is leaf 1 in front, and behind lies node 1, which parts leaf 2 (-3) from the solid
    // leaf 0 (-1). Node 2 serves the submodels.
    Shorts(lumps[HandMap::Nodes].I32(1), {-2, 1, 0, 0, -8, 256, 128, 64, 1, 1});
    Shorts(lumps[HandMap::Nodes].I32(0), {-3, -1, 0, 0, -8, 256, 128, 32, 0, 1});
    Shorts(lumps[HandMap::Nodes].I32(1), {-2, -1, 0, 0, 0, 256, 128, 32, 1, 1});

    // Leaf 1 takes entry 0, the water's surface, and leaf 2 takes entry 1, the floor.
    Shorts(lumps[HandMap::Marksurfaces], {1, 0});
    Shorts(lumps[HandMap::Leaves].I32(-2).I32(-1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Shorts(lumps[HandMap::Leaves].I32(-1).I32(0), {0, 0, 32, 256, 128, 64, 0, 1, 0x0201, 0x0403});
    Shorts(lumps[HandMap::Leaves].I32(-3).I32(1), {0, 0, 0, 256, 128, 32, 1, 1, 0, 0});
    // A zero byte is followed by the length of its run. Leaf 1's row starts at offset 0 and leaf
    // 2's at offset 1, as their entries above say.
    lumps[HandMap::Visibility].U8(0x03).U8(0).U8(1); // leaf 1 sees both leaves, and leaf 2 none

    // Children of clip nodes are contents when negative: -1 is empty and -2 solid.
    lumps[HandMap::Clipnodes].I32(0).I16(-1).I16(-2);
    lumps[HandMap::Clipnodes].I32(1).I16(-1).I16(-2);
    // After the bounds and origin come four head nodes, the count of visible leaves, the first
    // face and the number of faces.
    Words(lumps[HandMap::Models].Vector({0, 0, -8}).Vector({256, 128, 64}).Vector({}), {0, 0, 0, 0, 2, 0, 2});
    Words(lumps[HandMap::Models].Vector({-2, 1, 0}).Vector({1, 3, 11}).Vector({}), {2, 1, 1, 0, 1, 1, 1});
    Words(lumps[HandMap::Models].Vector({}).Vector({8, 8, 8}).Vector({}), {2, 1, 1, 0, 1, 1, 1});
}

} // namespace

// AddFaces and AddTrees append to their lumps, so each may run only once on a map.
HandMap::HandMap(int file_version) : version(file_version) {
    lumps[Entities].String(R"({ "classname" "worldspawn" })");
    SetTextures({HandMiptex("Floor"), HandMiptex("*water")});
    AddFaces(*this);
    AddTrees(*this);
}

// Assigns the whole lump, so a test can call it again to replace the textures.
void HandMap::SetTextures(const std::vector<Bytes>& textures) {
    ByteWriter table, contents;
    table.I32(std::ssize(textures));
    for (const Bytes& texture : textures) {
        // Offsets count from the start of the lump, past the count and the table itself. With two
        // textures the first is at 4 + 4 * 2 = 12, and a second follows the first's bytes.
        table.I32(texture.empty() ? -1 : 4 + 4 * std::ssize(textures) + contents.Size());
        contents.Append(texture);
    }
    lumps[Textures] = table.Append(contents.bytes);
}

// The header is 124 bytes: the version and 15 pairs of offset and size. Lumps follow in enum order
// without padding, so the enum must keep the order of the format.
Bytes HandMap::File() const {
    ByteWriter header, contents;
    header.I32(version);
    for (const ByteWriter& lump : lumps) {
        header.I32(124 + contents.Size()).I32(lump.Size());
        contents.Append(lump.bytes);
    }
    return header.Append(contents.bytes).bytes;
}

// The four mip levels take 1 + 1/4 + 1/16 + 1/64 = 85/64 of the area. For size 16 that is 340
// bytes, with levels at 40, 296, 360 and 376. The size must be a multiple of 8 for these divisions
// to be exact.
Bytes HandMiptex(std::string_view name, int size, int index) {
    const int area = size * size;
    ByteWriter out;
    Words(out.Name(name, 16), {size, size, 40, 40 + area, 40 + area * 5 / 4, 40 + area * 21 / 16});
    out.Append(Bytes(static_cast<size_t>(area * 85 / 64), static_cast<uint8_t>(index))).I16(256);
    for (int i = 0; i < 256; i++)
        out.U8(i).U8(1).U8(2);
    return out.bytes;
}

// The offsets noted in the body hold only while the fields before them keep their widths.
Bytes HandMdl() {
    ByteWriter out;
    out.Text("VQPO").I32(6).Vector({1, 2, 0.5f}).Vector({-10, 0, 4}).F32(0).Vector({});
    Words(out, {2, 4, 1, 4, 2, 2, 1, 8, 0}); // at 48: skins, their size, vertices, triangles, frames, synctype, flags

    out.I32(0).Append(Bytes{255, 1, 2, 230});        // at 84
    out.I32(1).I32(3).F32(0.1f).F32(0.2f).F32(0.3f); // at 92
    out.Append(Bytes{0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3});
    Words(out, {0, 0, 0, 1, 1, 0, 0, 2, 0, 0, 3, 0}); // at 124: skin points, the second on the seam
    Words(out, {0, 0, 1, 2, 0, 0, 2, 3});             // at 172: triangles, facing back

    out.I32(0).Append(Bytes{0, 0, 0, 0, 10, 10, 0, 0}).Name("stand", 16); // at 204
    out.Append(Bytes{0, 0, 0, 5, 0, 10, 0, 161, 10, 10, 0, 162, 10, 0, 0, 255});
    out.I32(1).I32(2).Append(Bytes{0, 0, 2, 0, 10, 10, 8, 0}).F32(0.25f).F32(0.5f); // at 248
    // The two poses lie at heights 2 and 8, the range that the group's bounds give.
    for (uint8_t z : Bytes{2, 8})
        out.Zeros(8).Name("wave", 16).Append(Bytes{0, 0, z, 0, 0, 10, z, 0, 10, 10, z, 0, 10, 0, z, 0});
    return out.bytes;
}

Bytes HandMd2() {
    ByteWriter out;
    // The last six words are offsets, which must match what is written below: two frames of 56
    // bytes take 148 to 260, and 14 command words take 260 to 316.
    Words(out.Text("VQP2"), {8, 8, 8, 56, 1, 4, 1, 1, 14, 2, 68, 132, 136, 148, 260, 316});
    out.Name("skins/hide.pcx", 64);
    Shorts(out, {0, 0, 0, 1, 2, 0, 0, 0}); // at 132: the one skin point and the one triangle
    out.Vector({1, 1, 1}).Vector({2, 2, 2}).Name("a", 16).Append(
        Bytes{0, 0, 0, 1, 0, 9, 0, 2, 9, 9, 0, 3, 9, 0, 0, 200});
    out.Vector({0.5f, 1, 1}).Vector({8, -3.7f, 2}).Name("b", 16).Append(Bytes(16, 9));
    // A negative count marks a fan and a positive one a strip. The count, four corners of three
    // words and the closing zero make the 14 words.
    out.I32(-4); // at 260
    for (int vertex = 0; vertex < 4; vertex++)
        out.F32(0.25f * static_cast<float>(vertex)).F32(1).I32(vertex);
    return out.I32(0).bytes;
}

Bytes HandSprite() {
    ByteWriter out;
    out.Text("VQSP").I32(1).I32(3).F32(0).I32(33).I32(7).I32(2).F32(5).I32(1);
    Words(out, {0, -1, 4, 2, 1}); // at 36
    out.U8(7).U8(255);
    // Intervals are end times counted from the start of the group, so the second frame lasts 0.2
    // seconds.
    out.I32(1).I32(2).F32(0.1f).F32(0.3f); // at 58
    for (int index : {8, 9})
        out.I32(0).I32(0).I32(1).I32(1).U8(index);
    return out.bytes;
}

// Writes the low byte first: 258 in four bytes becomes 2, 1, 0, 0. A field that runs past the end
// throws, with the bytes before the end already changed. The size may be at most 8.
void Patch(Bytes& file, size_t offset, int64_t value, size_t size) {
    for (size_t i = 0; i < size; i++)
        file.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}
