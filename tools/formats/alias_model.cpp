// Writers for MDL and MD2 models.
#include "formats/alias_model.h"

#include "core/vertex_normals.h"
#include "formats/byte_writer.h"

#include <algorithm>
#include <limits>

namespace formats {

namespace {

// Turns models described in memory into the bytes of MDL and MD2 files. Both formats store a
// position as three bytes on a grid, so a Box is first gathered from the poses, a Grid is derived
// from it, and the vertices are written through that grid. WriteMdl uses one grid for the whole
// model and writes its sections straight after the header. WriteMd2 makes a grid for each frame
// and builds its sections separately, because its header holds their offsets.
constexpr int MDL_VERSION = 6;
constexpr int MD2_VERSION = 8;
constexpr int MD2_HEADER_SIZE = 68;
constexpr int MD2_FRAME_HEADER_SIZE = 40;
constexpr size_t MD2_SKIN_NAME_SIZE = 64;
constexpr size_t POSE_NAME_SIZE = 16;
constexpr float GRID_STEPS = 255;

// Starts inside out, so the first position added sets both corners. Without positions mins stays
// above maxs, which Grid recognises as empty.
struct Box {
    Vec3 mins = Splat(std::numeric_limits<float>::max());
    Vec3 maxs = Splat(std::numeric_limits<float>::lowest());

    Box& Add(const Pose& pose) {
        for (const PoseVertex& vertex : pose.vertices) {
            mins = Min(mins, vertex.position);
            maxs = Max(maxs, vertex.position);
        }
        return *this;
    }

    Box& Add(const MdlFrame& frame) {
        for (const Pose& pose : frame.poses)
            Add(pose);
        return *this;
    }
};

// Turns positions into bytes: position = byte * scale + origin.
struct Grid {
    Vec3 origin, scale = Splat(1);

    // Heights from -24 to 32 give a scale of 56 / 255, about 0.22. Height 0 is then stored as 109
    // and read back as about -0.06. An axis without extent keeps the scale 1, which avoids a
    // division by zero in Put; an empty box keeps it on every axis.
    explicit Grid(const Box& box) {
        if (box.mins.x > box.maxs.x)
            return;
        origin = box.mins;
        for (int axis = 0; axis < 3; axis++)
            if (box.maxs[axis] > box.mins[axis])
                scale[axis] = (box.maxs[axis] - box.mins[axis]) / GRID_STEPS;
    }

    void Put(ByteWriter& out, Vec3 position, int normal_index) const {
        for (int axis = 0; axis < 3; axis++) {
            const float steps = std::round((position[axis] - origin[axis]) / scale[axis]);
            // Rounding errors, or a position outside the box, must not wrap around in the byte.
            out.U8(static_cast<int>(std::clamp(steps, 0.0f, GRID_STEPS)));
        }
        out.U8(normal_index);
    }
};

// Among normals of equal length the largest dot product means the smallest angle, so `normal`
// itself need not have length 1. Ties go to the lower index.
int NearestNormal(Vec3 normal) {
    const auto less_alike = [normal](Vec3 a, Vec3 b) { return Dot(a, normal) < Dot(b, normal); };
    const auto nearest = std::max_element(vertex_normals.begin(), vertex_normals.end(), less_alike);
    return static_cast<int>(nearest - vertex_normals.begin());
}

// The corners take the same four-byte form as vertices; their normal index is just filler.
void PutBox(ByteWriter& out, const Grid& grid, const Box& box) {
    grid.Put(out, box.mins, 0);
    grid.Put(out, box.maxs, 0);
}

void PutPose(ByteWriter& out, const Grid& grid, const Pose& pose) {
    out.Name(pose.name, POSE_NAME_SIZE);
    for (const PoseVertex& vertex : pose.vertices)
        grid.Put(out, vertex.position, NearestNormal(vertex.normal));
}

// Each member of a group is stored with the time at which it ends.
void PutIntervals(ByteWriter& out, size_t count, float interval) {
    // The times are running totals: three members at an interval of 0.1 get 0.1, 0.2 and 0.3.
    for (size_t i = 1; i <= count; i++)
        out.F32(interval * static_cast<float>(i));
}

// A single picture follows its zero flag directly. Any other number is a group, with its count and
// end times before the pictures; the count is written while the arguments of PutIntervals are
// evaluated, hence before the times.
void PutSkin(ByteWriter& out, const MdlSkin& skin) {
    const bool group = skin.pictures.size() != 1;
    out.I32(group);
    if (group)
        PutIntervals(out.I32(std::ssize(skin.pictures)), skin.pictures.size(), skin.interval);
    for (const IndexedImage& picture : skin.pictures)
        out.Append(picture.pixels);
}

void PutFrame(ByteWriter& out, const Grid& grid, const MdlFrame& frame) {
    const bool group = frame.poses.size() != 1;
    out.I32(group);
    if (group) {
        // The group's box spans all its poses, and each pose below gets its own as well, all on
        // the model's grid.
        PutBox(out.I32(std::ssize(frame.poses)), grid, Box().Add(frame));
        PutIntervals(out, frame.poses.size(), frame.interval);
    }
    for (const Pose& pose : frame.poses) {
        PutBox(out, grid, Box().Add(pose));
        PutPose(out, grid, pose);
    }
}

void PutMdlHeader(ByteWriter& out, const Mdl& model, const Grid& grid) {
    // The radius reaches from the model's origin to the farthest corner, taking the larger
    // absolute value on each axis. A box from (-16, -16, -24) to (16, 16, 32) gives the length of
    // (16, 16, 32), about 39.2.
    const Vec3 far_corner = grid.origin + grid.scale * GRID_STEPS;
    const float radius = Length(Max(Max(grid.origin, -grid.origin), Max(far_corner, -far_corner)));
    const IndexedImage no_skin;
    // The header has room for one size only, so the first picture speaks for all skins. A first
    // skin without pictures makes at() throw.
    const IndexedImage& skin = model.skins.empty() ? no_skin : model.skins[0].pictures.at(0);

    out.Text("VQPO").I32(MDL_VERSION).Vector(grid.scale).Vector(grid.origin).F32(radius).Vector({});
    out.I32(std::ssize(model.skins)).I32(skin.width).I32(skin.height);
    out.I32(std::ssize(model.skin_points)).I32(std::ssize(model.triangles)).I32(std::ssize(model.frames));
    out.I32(model.sync_type).I32(model.flags).F32(0);
}

ByteWriter Md2Commands(const Md2& model) {
    ByteWriter out;
    for (const Triangle& triangle : model.triangles) {
        // A positive count starts a strip, and the final zero ends the list.
        out.I32(std::ssize(triangle));
        for (int vertex : triangle) {
            const SkinPoint& point = model.skin_points.at(static_cast<size_t>(vertex));
            // Half a texel is added to aim at the texel's centre: s = 0 on a skin 4 wide becomes
            // 0.125.
            out.F32((static_cast<float>(point.s) + 0.5f) / static_cast<float>(model.skin_width));
            out.F32((static_cast<float>(point.t) + 0.5f) / static_cast<float>(model.skin_height));
            out.I32(vertex);
        }
    }
    return out.I32(0);
}

} // namespace

Bytes WriteMdl(const Mdl& model) {
    Box box;
    for (const MdlFrame& frame : model.frames)
        box.Add(frame);
    // Needs the poses of all frames, because the header written next already contains the scale
    // and origin.
    const Grid grid(box);

    ByteWriter out;
    PutMdlHeader(out, model, grid);
    for (const MdlSkin& skin : model.skins)
        PutSkin(out, skin);
    for (const SkinPoint& point : model.skin_points)
        out.I32(point.on_seam).I32(point.s).I32(point.t);
    for (const MdlTriangle& triangle : model.triangles)
        out.I32(triangle.faces_front).I32(triangle.vertices[0]).I32(triangle.vertices[1]).I32(triangle.vertices[2]);
    for (const MdlFrame& frame : model.frames)
        PutFrame(out, grid, frame);
    return out.bytes;
}

Bytes WriteMd2(const Md2& model) {
    ByteWriter skins, points, triangles, frames, commands = Md2Commands(model);
    for (const std::string& name : model.skin_names)
        skins.Name(name, MD2_SKIN_NAME_SIZE);
    for (const SkinPoint& point : model.skin_points)
        points.I16(point.s).I16(point.t);
    // The first three numbers index vertices and the last three skin points. They are equal
    // because each skin point has its own vertex.
    for (const auto& [a, b, c] : model.triangles)
        triangles.I16(a).I16(b).I16(c).I16(a).I16(b).I16(c);
    for (const Pose& pose : model.frames) {
        const Grid grid(Box().Add(pose));
        PutPose(frames.Vector(grid.scale).Vector(grid.origin), grid, pose);
    }

    const int64_t vertex_count = std::ssize(model.skin_points);
    ByteWriter out, sections;
    out.Text("VQP2").I32(MD2_VERSION).I32(model.skin_width).I32(model.skin_height);
    // A frame is 12 bytes of scale, 12 of origin and 16 of name, then 4 for each vertex: 52 bytes
    // with three vertices.
    out.I32(MD2_FRAME_HEADER_SIZE + 4 * vertex_count).I32(std::ssize(model.skin_names));
    out.I32(vertex_count).I32(vertex_count).I32(std::ssize(model.triangles));
    out.I32(commands.Size() / 4).I32(std::ssize(model.frames));
    for (const ByteWriter* section : {&skins, &points, &triangles, &frames, &commands}) {
        // Sections are appended in the order of their offsets in the header. The skins start at
        // 68, and with one skin name of 64 bytes the skin points start at 132. The last offset,
        // written after the loop, is the size of the file.
        out.I32(MD2_HEADER_SIZE + sections.Size());
        sections.Append(section->bytes);
    }
    return out.I32(MD2_HEADER_SIZE + sections.Size()).Append(sections.bytes).bytes;
}

} // namespace formats
