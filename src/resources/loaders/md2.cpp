// The MD2 loader.
#include "resources/loaders/alias_mesh.h"

#include "resources/image.h"

namespace {

// Reads an MD2 file into an AliasMesh and leaves it as one block in load.alias_block. The header
// is checked first, because its counts and offsets steer the later reads. Each stage then gets a
// reader of its own, placed at its section, so no stage depends on where another stopped. Vertices
// come from the frames and corners from the command list, while the triangles are checked but not
// stored.
constexpr int MD2_VERSION = 8;
constexpr int MAX_END_OFFSET = 4296635;
constexpr int MAX_TRIANGLES = 4096, MAX_VERTICES = 2048, MAX_FRAMES = 1024, MAX_SKINS = 32;
constexpr int SKIN_NAME_SIZE = 64;

// The words after the magic and the version.
struct Md2Header {
    int skin_width, skin_height, frame_size;
    int skin_count, vertex_count, point_count, triangle_count, command_words, frame_count;
    int skins_offset, points_offset, triangles_offset, frames_offset, commands_offset, end_offset;
};

// Both limits are inclusive.
void CheckCount(const Model& model, const char* what, int count, int low, int high) {
    if (count < low || count > high)
        Sys_Fatal("%s has invalid number of %s: %i", model.name.c_str(), what, count);
}

Md2Header ReadHeader(const Model& model, ByteReader reader) {
    const auto word = [&reader] { return reader.I32(); };
    word(); // the magic
    if (const int version = word(); version != MD2_VERSION)
        Sys_Fatal("%s has wrong version number (%i should be %i)", model.name.c_str(), version, MD2_VERSION);
    // Initialisers in braces are evaluated from left to right, so the order of the members in
    // Md2Header is the order of the words in the file. Moving a member would change what is read
    // into it.
    const Md2Header header{word(), word(), word(), word(), word(), word(), word(), word(),
                           word(), word(), word(), word(), word(), word(), word()};

    for (int offset : {header.skins_offset, header.points_offset, header.triangles_offset, header.frames_offset,
                       header.commands_offset}) {
        if (offset < 1 || offset >= header.end_offset || header.end_offset > MAX_END_OFFSET)
            Sys_Fatal("%s is not a valid model", model.name.c_str());
    }
    CheckCount(model, "triangles", header.triangle_count, 1, MAX_TRIANGLES);
    CheckCount(model, "vertices", header.vertex_count, 1, MAX_VERTICES);
    CheckCount(model, "frames", header.frame_count, 1, MAX_FRAMES);
    CheckCount(model, "skins", header.skin_count, 0, MAX_SKINS);
    return header;
}

std::vector<AliasSkin> ReadSkins(const Model& model, const Md2Header& header, ByteReader reader) {
    constexpr ImageOptions OPTIONS{.mipmap = true, .complain = true};

    // A count of 0 still makes one skin, which the loop below leaves as it was constructed.
    std::vector<AliasSkin> skins(static_cast<size_t>(std::max(header.skin_count, 1)));
    for (AliasSkin& skin : std::span(skins).first(static_cast<size_t>(header.skin_count))) {
        const int named = GL_TextureFromImageFile(reader.Name(SKIN_NAME_SIZE), OPTIONS);
        // A result of 0 sends the search to the model's full name with ".pcx" added. Whichever
        // texture results fills all slots of the skin.
        skin.textures.fill(named ? named : GL_TextureFromImageFile(Com_Format("%s.pcx", model.name.c_str()), OPTIONS));
    }
    return skins;
}

// Drawing uses the file's command list instead.
void CheckTriangles(const Model& model, const Md2Header& header, ByteReader reader) {
    for (int triangle = 0; triangle < header.triangle_count; triangle++) {
        // Three vertices, then their three points on the skin.
        for (int count : {header.vertex_count, header.point_count}) {
            // Unsigned values cannot be below 0, so comparing the largest of the three with the
            // count is enough.
            if (std::max({reader.U16(), reader.U16(), reader.U16()}) >= count)
                Sys_Fatal("%s has invalid vertex indices", model.name.c_str());
        }
    }
}

Vec3 Truncated(Vec3 v) {
    return {std::trunc(v.x), std::trunc(v.y), std::trunc(v.z)};
}

void ReadFrames(Model& model, AliasMesh& mesh, ByteReader reader) {
    for (int frame = 0; frame < model.numframes; frame++) {
        const AliasPose pose{Mod_ReadFiniteVector(reader), Mod_ReadFiniteVector(reader)};
        // Each frame is a single pose, so the numbers of frame and pose are the same.
        mesh.frames.push_back({.first_pose = frame, .name = reader.Name(FRAME_NAME_SIZE)});
        mesh.AddPose(reader, pose);
        // AddPose has just appended this frame's vertices, so they are the last vertex_count of
        // the mesh. The model's box grows over the vertices of all frames.
        for (PackedVertex vertex : std::span(mesh.vertices).last(static_cast<size_t>(mesh.vertex_count))) {
            model.mins = Min(model.mins, pose.Unpack(vertex));
            model.maxs = Max(model.maxs, pose.Unpack(vertex));
        }
    }
    // Rounds towards zero: -24.7 becomes -24 and 24.7 becomes 24.
    model.mins = Truncated(model.mins);
    model.maxs = Truncated(model.maxs);
    // Finite scales and origins can still overflow to infinity once a vertex is unpacked, so the
    // result needs its own test.
    Require(IsFinite(model.mins) && IsFinite(model.maxs), "a wild scale");
}

AliasCommandList ReadCommands(int vertex_count, ByteReader reader) {
    AliasCommandList list;
    while (reader.Remaining() > 0) {
        // Held in 64 bits because the absolute value of the lowest 32-bit number does not fit in
        // 32. A count of 0 ends the list, as does the end of the section.
        const int64_t signed_count = reader.I32();
        if (signed_count == 0)
            break;
        Require(std::abs(signed_count) >= 3, "a strip or fan of fewer than three vertices");

        const int first_corner = static_cast<int>(list.corners.size());
        for (int64_t i = 0; i < std::abs(signed_count); i++) {
            const AliasCorner corner{Mod_ReadFinite(reader), Mod_ReadFinite(reader), reader.I32()};
            // Checked here for each corner, since drawing follows these commands and not the
            // triangles that CheckTriangles has tested.
            Require(corner.vertex >= 0 && corner.vertex < vertex_count, "a command with a vertex that does not exist");
            list.corners.push_back(corner);
        }
        // The sign tells strips from fans and is kept as a flag: a count of -5 after twelve
        // corners is stored as true, 12 and 5.
        list.commands.push_back({signed_count < 0, first_corner, static_cast<int>(std::abs(signed_count))});
    }
    return list;
}

} // namespace

void Mod_LoadMd2(ModelLoad& load) {
    Model& model = load.model;
    const ByteReader file(load.file);
    const Md2Header header = ReadHeader(model, file);
    model.type = ModelType::Alias;
    model.alias_format = AliasFormat::Md2;
    model.numframes = header.frame_count;
    // The header has no word for this, so it is set for every MD2 model.
    model.random_sync = true;
    model.drawmesh = true;

    // The vertex count has to be in place before ReadFrames, which uses it to find the vertices of
    // each pose.
    AliasMesh mesh{.vertex_count = header.vertex_count, .triangle_count = header.triangle_count};
    mesh.skins = ReadSkins(model, header, file.At(header.skins_offset));
    CheckTriangles(model, header, file.At(header.triangles_offset));
    ReadFrames(model, mesh, file.At(header.frames_offset));
    // The header counts commands in words of four bytes. Widening before the multiplication avoids
    // overflow, and the slice ends the reader where the section ends.
    mesh.list = ReadCommands(header.vertex_count,
                             ByteReader(file.Slice(header.commands_offset, int64_t{header.command_words} * 4)));
    load.alias_block = mesh.ToBlock();
}
