// The MDL loader: skins, triangles and frames.
#include "resources/loaders/alias_mesh.h"
#include "resources/loaders/glow_grid.h"

#include "core/console.h"
#include "core/files/paths.h"
#include "resources/image.h"
#include "resources/mscript.h"
#include "resources/palette.h"
#include "resources/texture.h"

namespace {

constexpr int MDL_VERSION = 6;
constexpr int MAX_SKINS = 1024;
constexpr size_t MAX_POSES = 2048;
// Floor for a group's interval. Mod_ReadAliasFrameGroup raises smaller positive values to it.
constexpr float MIN_INTERVAL = 0.001f;

// `end` itself is out of range.
struct Limit {
    int low, end;
};
// With these limits a skin of 1023 rows passes and one of 1024 is refused. Frames start at 1, so
// ReadFrames has at least one box to merge.
constexpr Limit SKIN_HEIGHTS{0, 1024}, VERTEX_COUNTS{0, 4096}, TRIANGLE_COUNTS{0, 8192}, FRAME_COUNTS{1, 2048};

// Reads the data strictly forward through one shared reader and gathers the result in `mesh`,
// which Read turns into a single block at the end. ReadHeader has to run first, because its counts
// size what the later steps read.
class MdlReader {
public:
    explicit MdlReader(ModelLoad& load) : model(load.model), reader(load.file) {}

    Bytes Read() {
        ReadHeader();
        Mod_LoadAliasSkins();
        const std::vector<MdlSkinPoint> points = ReadSkinPoints();
        const std::vector<MdlTriangleRecord> triangles = ReadTriangles();
        ReadFrames();
        // The name tables assign their fields unconditionally, so running them after the script
        // lookup would undo anything the script had set there.
        Mod_ApplyNameTables(model);
        MScript_FindByName(model.name, model);

        mesh.list = Mod_BuildAliasCommands(triangles, points, mesh.skin_width, mesh.skin_height);
        // The glow grid was filled while the skins were uploaded, so this has to follow
        // Mod_LoadAliasSkins.
        for (AliasCommand& command : mesh.list.commands)
            command.may_glow =
                glow_grid.Touches(std::span(mesh.list.corners).subspan(command.first_corner, command.corner_count));
        const int corners = static_cast<int>(mesh.list.corners.size());
        // One word for a command, two for a corner and one more: 2 commands with 7 corners count
        // as 2 + 14 + 1 = 17.
        const int words = static_cast<int>(mesh.list.commands.size()) + 2 * corners + 1;
        Con_DevWrite("%3i tri %3i vert %3i cmd\n", mesh.triangle_count, corners, words);
        return mesh.ToBlock();
    }

private:
    int ReadWithin(Limit limit) {
        const int value = reader.I32();
        if (value < limit.low || value >= limit.end)
            Host_Error("model %s has an invalid VALUE (%d exceeds %d - %d)\n", model.name.c_str(), value, limit.low,
                       limit.end);
        return value;
    }

    // With a count of 0, the loop in Mod_LoadAliasSkins that fills the spare slots would copy a
    // slot onto itself, and a frame would have no pose to point at.
    int ReadGroupSize() {
        const int count = reader.I32();
        Require(count >= 1, "an empty group");
        return count;
    }

    void ReadHeader() {
        reader.Skip(4); // the magic
        if (const int version = reader.I32(); version != MDL_VERSION)
            Host_Error("%s has wrong version number (%i should be %i)", model.name.c_str(), version, MDL_VERSION);
        // A braced list is evaluated from left to right, so the vector that comes first in the
        // file becomes the first value.
        placement = {Mod_ReadFiniteVector(reader), Mod_ReadFiniteVector(reader)};
        reader.Skip(16); // the radius and the eye position
        // Stored unchecked. Mod_LoadAliasSkins tests the count, and hands the width to
        // Image_RequireSize, before it reads a picture.
        skin_count = reader.I32();
        mesh.skin_width = reader.I32();
        mesh.skin_height = ReadWithin(SKIN_HEIGHTS);
        mesh.vertex_count = ReadWithin(VERTEX_COUNTS);
        mesh.triangle_count = ReadWithin(TRIANGLE_COUNTS);
        model.numframes = ReadWithin(FRAME_COUNTS);
        model.random_sync = reader.I32() == SYNC_RANDOM;
        model.flags = reader.U32();
        reader.Skip(4); // the size
    }

    // Works on a copy, since filling the background changes texels. Kept texels are appended after
    // the fill, one picture per skin, so skin n begins at n * width * height in `skin_texels`.
    Bytes ReadSkinPicture(bool keep_texels) {
        const ByteSpan stored = reader.Take(mesh.skin_width * mesh.skin_height);
        Bytes texels(stored.begin(), stored.end());
        Mod_FillSkinBackground(texels, mesh.skin_width, mesh.skin_height);
        if (keep_texels)
            mesh.skin_texels.insert(mesh.skin_texels.end(), texels.begin(), texels.end());
        return texels;
    }

    void UploadSkinPicture(AliasSkin& skin, size_t slot, const std::string& identifier, ByteSpan texels) {
        const PixelView pixels{mesh.skin_width, mesh.skin_height, texels};
        skin.textures[slot] = GL_LoadTexture(identifier, pixels, {.mipmap = true});
        skin.fullbright_textures[slot] = GL_LoadFullbrightMask(identifier, pixels);
        glow_grid.Add(pixels);
    }

    // These two return the number of pictures.
    size_t ReadSingleSkin(AliasSkin& skin, int number) {
        // Read even if an image file replaces the picture: the reader has to move past it, and the
        // mesh keeps its texels.
        const Bytes texels = ReadSkinPicture(true);
        const std::string name = std::string(COM_CutExtension(model.name)) + Com_Format("_%i", number);
        skin.textures[0] = GL_TextureFromImageFile(name);
        // When an image file is found, the slot gets no fullbright mask from here and the glow
        // grid is not given the stored picture.
        if (skin.textures[0] == 0)
            UploadSkinPicture(skin, 0, name, texels);
        return 1;
    }

    size_t ReadSkinGroup(AliasSkin& skin, int number) {
        const int count = ReadGroupSize();
        reader.Skip(int64_t{count} * 4); // the intervals
        for (int i = 0; i < count; i++) {
            // A group may have more pictures than there are slots. Picture number SKIN_SLOTS lands
            // in slot 0 again and replaces picture 0, but it is still read, so that the reader
            // ends at the next skin.
            UploadSkinPicture(skin, i % SKIN_SLOTS, Com_Format("%s_%i_%i", model.name.c_str(), number, i),
                              ReadSkinPicture(i == 0));
        }
        return static_cast<size_t>(count);
    }

    void Mod_LoadAliasSkins() {
        if (skin_count < 1 || skin_count > MAX_SKINS)
            Sys_Fatal("Mod_LoadAliasModel: Invalid # of skins: %d\n", skin_count);
        Image_RequireSize(mesh.skin_width, mesh.skin_height);
        for (int number = 0; number < skin_count; number++) {
            AliasSkin& skin = mesh.skins.emplace_back();
            const size_t pictures =
                reader.I32() == TYPE_SINGLE ? ReadSingleSkin(skin, number) : ReadSkinGroup(skin, number);
            // Repeats the pictures through the spare slots. Two pictures A and B would fill four
            // slots as A B A B, because slot 2 copies slot 0 and slot 3 copies slot 1. Nothing is
            // left to fill when the group has SKIN_SLOTS pictures or more.
            for (size_t slot = pictures; slot < SKIN_SLOTS; slot++) {
                skin.textures[slot] = skin.textures[slot - pictures];
                skin.fullbright_textures[slot] = skin.fullbright_textures[slot - pictures];
            }
        }
    }

    std::vector<MdlSkinPoint> ReadSkinPoints() {
        std::vector<MdlSkinPoint> points(static_cast<size_t>(mesh.vertex_count));
        for (MdlSkinPoint& point : points)
            point = {reader.I32() != 0, reader.I32(), reader.I32()};
        return points;
    }

    // Mod_BuildAliasCommands uses these vertex numbers as indices into the skin points without
    // testing them, so they are checked here.
    std::vector<MdlTriangleRecord> ReadTriangles() {
        std::vector<MdlTriangleRecord> triangles(static_cast<size_t>(mesh.triangle_count));
        for (MdlTriangleRecord& triangle : triangles) {
            triangle = {reader.I32(), {reader.I32(), reader.I32(), reader.I32()}};
            for (int vertex : triangle.vertices)
                Require(vertex >= 0 && vertex < mesh.vertex_count, "a triangle with a vertex that does not exist");
        }
        return triangles;
    }

    Vec3 ReadBoxCorner() {
        const ByteSpan packed = reader.Take(sizeof(PackedVertex));
        return {static_cast<float>(packed[0]), static_cast<float>(packed[1]), static_cast<float>(packed[2])};
    }

    void ReadFrameBox() {
        // Two statements keep the order of the file, where the low corner comes first. The box
        // grows to cover the boxes of the whole model.
        box_mins = Min(box_mins, ReadBoxCorner());
        box_maxs = Max(box_maxs, ReadBoxCorner());
    }

    std::string_view ReadNamedPose() {
        // Group sizes have no upper limit of their own, so the total is tested before a pose is
        // added.
        Require(mesh.poses.size() < MAX_POSES, "too many poses");
        const std::string_view name = reader.Name(FRAME_NAME_SIZE);
        mesh.AddPose(reader, placement);
        return name;
    }

    void Mod_ReadAliasSingleFrame(AliasFrame& frame) {
        ReadFrameBox();
        frame.name = ReadNamedPose();
    }

    void Mod_ReadAliasFrameGroup(AliasFrame& frame) {
        frame.pose_count = ReadGroupSize();
        ReadFrameBox();
        // Takes the whole table of intervals, to move the reader past it, but uses the first one
        // for the group.
        const float interval = ByteReader(reader.Take(int64_t{frame.pose_count} * 4)).F32();
        // A lone pose, or an interval that is zero, negative or not finite, leaves the frame's
        // default. Otherwise 0.0002 becomes 0.001 and 0.1 stays.
        if (frame.pose_count > 1 && std::isfinite(interval) && interval > 0)
            frame.interval = std::max(interval, MIN_INTERVAL);
        for (int i = 0; i < frame.pose_count; i++) {
            reader.Skip(2 * sizeof(PackedVertex)); // the pose's own box
            const std::string_view name = ReadNamedPose();
            if (i == 0)
                frame.name = name;
        }
    }

    void ReadFrames() {
        mesh.frames.resize(static_cast<size_t>(model.numframes));
        for (AliasFrame& frame : mesh.frames) {
            // Noted before the frame adds its poses: frames with 1, 3 and 1 poses start at 0, 1
            // and 4.
            frame.first_pose = static_cast<int>(mesh.poses.size());
            if (reader.I32() == TYPE_SINGLE)
                Mod_ReadAliasSingleFrame(frame);
            else
                Mod_ReadAliasFrameGroup(frame);
        }
        // Converts from packed units: a scale of 0.0023529 and an origin of -0.5 turn 0 into -0.5
        // and 255 into about 0.1.
        model.mins = placement.origin + Scaled(box_mins, placement.scale);
        model.maxs = placement.origin + Scaled(box_maxs, placement.scale);
        // Finite inputs can still overflow here: a scale of 1e37 times 255 is beyond the range of
        // a float.
        Require(IsFinite(model.mins) && IsFinite(model.maxs), "a wild scale");
    }

    Model& model;
    ByteReader reader;
    AliasMesh mesh;
    GlowGrid glow_grid;
    AliasPose placement;
    int skin_count = 0;
    // The low corner starts at the largest packed value, so that the first Min takes the frame's
    // own corner.
    Vec3 box_mins = Splat(UINT8_MAX), box_maxs; // in packed units
};

} // namespace

// Floods the area joined to the top left texel and gives its texels colours from their
// surroundings. Places are handled in order of distance from that corner, and a place already
// coloured can pass its colour on to the next.
void Mod_FillSkinBackground(std::span<uint8_t> texels, int width, int height) {
    constexpr uint8_t VISITED = TRANSPARENT_PALETTE_INDEX, FALLBACK_COLOR = 0;
    constexpr std::array<int, 2> NEIGHBORS[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

    const uint8_t background = texels[0];
    // Either value would keep the flood from ending: a place coloured 0 would count as background
    // again, and a mark equal to the background would mark nothing.
    if (background == FALLBACK_COLOR || background == VISITED)
        return;

    std::vector<int> queue = {0};
    // The queue grows inside the loop, hence an index instead of an iterator. Places are marked
    // when queued, so none enters twice.
    for (size_t next = 0; next < queue.size(); next++) {
        const int place = queue[next];
        uint8_t color = FALLBACK_COLOR;
        for (const auto& [right, down] : NEIGHBORS) {
            // In a skin 8 wide, place 10 is column 2 of row 1. Testing x by itself keeps the flood
            // from running off one row into the next.
            const int x = place % width + right, y = place / width + down;
            if (x < 0 || x >= width || y < 0 || y >= height)
                continue;
            uint8_t& neighbor = texels[y * width + x];
            if (neighbor == background) {
                neighbor = VISITED;
                queue.push_back(y * width + x);
            } else if (neighbor != VISITED) {
                // The last usable neighbour wins. A single row 5 5 9 becomes 0 9 9: the first
                // texel sees just background and falls back to 0, then the second sees 0 on its
                // left and 9 on its right.
                color = neighbor;
            }
        }
        texels[static_cast<size_t>(place)] = color;
    }
}

// The type and format are set before Read, which passes the model on to the script lookup. The
// finished block waits in `load` until the model manager copies it to the cache.
void Mod_LoadAliasModel(ModelLoad& load) {
    load.model.type = ModelType::Alias;
    load.model.alias_format = AliasFormat::Mdl;
    load.alias_block = MdlReader(load).Read();
}
