// Mirrors: the scene once more for each plane that reflects it.
#include "renderer/level/mirrors.h"

#include "core/numbers.h"
#include "renderer/cvars.h"
#include "renderer/level/polygons.h"
#include "renderer/scene.h"
#include "world/scene.h"

namespace {

constexpr float GLASS_ALPHA_SHARE = 2.0f / 3;

// Copies, since drawing a reflection walks the world again. They keep their memory from frame to frame.
std::vector<const Surface*> mirror_chain;
std::vector<const Plane*> mirror_planes;
std::vector<Vec3> mirror_corners; // of the mirrors in one plane

// While it lives, view_def is a reflection's.
class ReflectedCamera {
public:
    explicit ReflectedCamera(const Plane& plane) {
        in_mirror_pass = true;
        view_def = R_ReflectedView(real_view, plane);
        R_PrepareViewFrame();
    }
    ReflectedCamera(const ReflectedCamera&) = delete;
    ReflectedCamera& operator=(const ReflectedCamera&) = delete;
    ~ReflectedCamera() {
        in_mirror_pass = false;
        view_def = real_view;
        R_PrepareViewFrame();
    }

private:
    ViewDef real_view = view_def;
};

void CollectMirrors(std::span<const Surface* const> surfaces) {
    mirror_chain.assign(surfaces.begin(), surfaces.end());
    mirror_planes.clear();
    for (const Surface* surface : surfaces) {
        if (std::find(mirror_planes.begin(), mirror_planes.end(), surface->plane) == mirror_planes.end())
            mirror_planes.push_back(surface->plane);
    }
}

// Each reflection lies in front of the earlier ones, and so replaces them in every hole that is still open.
DepthRange DepthOfReflection(size_t index) {
    const double share = (1 - DEPTH_BEFORE_MIRRORS.far_end) / static_cast<double>(mirror_planes.size());
    const double far_end = 1 - share * static_cast<double>(index);
    return {far_end - share, far_end};
}

// A mirror is most often a small part of the picture, and shows a small part of the level.
void LookOnlyThroughMirrors(const Plane& plane) {
    mirror_corners.clear();
    for (const Surface* surface : mirror_chain) {
        if (surface->plane == &plane)
            mirror_corners.insert(mirror_corners.end(), surface->corners.begin(), surface->corners.end());
    }
    R_NarrowFrustum(mirror_corners);
}

void DrawReflection(const Plane& plane, DepthRange depth) {
    const ReflectedCamera camera(plane);
    LookOnlyThroughMirrors(plane);
    R_SetDepthRange(depth);
    R_DrawScene(plane.normal.z != 0 ? ViewFlip::Vertical : ViewFlip::Horizontal);
}

// The glass also closes its hole.
void DrawGlass(const Plane& plane) {
    R_SetDepthRange(DEPTH_BEFORE_MIRRORS);
    R_LoadViewMatrices(ViewFlip::None);
    for (const Surface* surface : mirror_chain) {
        if (surface->plane == &plane) {
            R_DrawPolygons(*surface, {.texture = surface->texinfo->texture->texture},
                           {.a = r_mirroralpha.value * GLASS_ALPHA_SHARE});
        }
    }
}

} // namespace

ViewDef R_ReflectedView(const ViewDef& view, const Plane& plane) {
    const auto reflected = [&](Vec3 direction) {
        return direction - plane.normal * (2 * Dot(direction, plane.normal));
    };
    const Axes axes = Math_AnglesToVectors(view.angles);
    const Vec3 forward = reflected(axes.forward);

    ViewDef reflection = view;
    reflection.origin -= plane.normal * (2 * plane.DistanceTo(view.origin));
    reflection.angles = {-std::asin(Com_Clamp(forward.z, -1.0f, 1.0f)) / DEGREES_TO_RADIANS,
                         std::atan2(forward.y, forward.x) / DEGREES_TO_RADIANS, -view.angles[ROLL]};
    return reflection;
}

void R_DrawMirrors(std::span<const Surface* const> surfaces) {
    if (surfaces.empty())
        return;
    const size_t seen_directly = visible_entities.All().size();
    visible_entities.Add(CL_ViewEntity());
    CollectMirrors(surfaces);
    for (size_t i = 0; i < mirror_planes.size(); i++) {
        DrawReflection(*mirror_planes[i], DepthOfReflection(i));
        DrawGlass(*mirror_planes[i]);
    }
    visible_entities.KeepFirst(seen_directly); // the same list may be drawn again, under a question or a plaque
}
