// Animated triangle meshes: MDL and MD2.
#pragma once

#include "core/vec3.h"
#include "formats/image.h"

#include <string>

namespace formats {

// Vertex numbers, clockwise as seen from outside.
using Triangle = std::array<int, 3>;

// A vertex's place on the skin, in texels.
struct SkinPoint {
    int s = 0, t = 0;
    bool on_seam = false; // MDL only: back-facing triangles take it half a skin further right
};

struct PoseVertex {
    Vec3 position;
    Vec3 normal = {0, 0, 1}; // stored as the nearest of `vertex_normals`
};

struct Pose {
    std::string name;
    std::vector<PoseVertex> vertices;
};

struct MdlTriangle {
    Triangle vertices{};
    bool faces_front = true;
};

// One picture, or a timed group of several.
struct MdlSkin {
    std::vector<IndexedImage> pictures;
    float interval = 0.1f;
};

// One pose, or a timed group of several.
struct MdlFrame {
    std::vector<Pose> poses;
    float interval = 0.1f;
};

// All skins have one size, and every pose has one vertex for each skin point.
struct Mdl {
    std::vector<MdlSkin> skins;
    std::vector<SkinPoint> skin_points;
    std::vector<MdlTriangle> triangles;
    std::vector<MdlFrame> frames;
    int flags = 0;
    int sync_type = 0;
};

struct Md2 {
    int skin_width = 1, skin_height = 1;
    std::vector<std::string> skin_names;
    std::vector<SkinPoint> skin_points;
    std::vector<Triangle> triangles;
    std::vector<Pose> frames;
};

// Positions are rounded to 255 steps across the box of all poses.
Bytes WriteMdl(const Mdl& model);

// Positions are rounded to 255 steps across each frame's own box. Each triangle is one strip of the command list.
Bytes WriteMd2(const Md2& model);

} // namespace formats
