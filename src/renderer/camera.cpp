// The view as GL and the culling see it.
#include "renderer/camera.h"

#include "platform/batch.h"
#include "renderer/cvars.h"
#include "resources/model.h"
#include "world/client_state.h"

#include <limits>

#include <GL/gl.h>

namespace {

// Turns view_def into the shared view variables, the four frustum planes and GL's matrices.
// R_PrepareViewFrame has to run first, since the frustum and the matrices use the origin and axes
// it stores. R_NarrowFrustum may then tighten the planes, until the next R_PrepareViewFrame builds
// them afresh. The functions that load GL state call Batch_Flush before they change it.
constexpr double NEAR_CLIP = 4, FAR_CLIP = 8193;

std::array<Vec3, 4> FrustumNormals() {
    // At 90 degrees the sum of two axes is already the normal, though not of unit length. With a
    // smaller fov_y the upper and lower planes are wider than the picture, which culls less but
    // loses nothing visible.
    if (view_def.fov_x == 90 && view_def.fov_y <= 90)
        return {view_forward + view_right, view_forward - view_right, view_forward + view_up, view_forward - view_up};

    // A normal points inward, at 90 degrees less half the field of view from the line of sight: 30
    // degrees for a field of 120.
    const float sideways = 90 - view_def.fov_x / 2, upward = 90 - view_def.fov_y / 2;
    return {Math_RotateAboutAxis(view_up, view_forward, -sideways),
            Math_RotateAboutAxis(view_up, view_forward, sideways),
            Math_RotateAboutAxis(view_right, view_forward, upward),
            Math_RotateAboutAxis(view_right, view_forward, -upward)};
}

Plane SideThroughEye(Vec3 normal) {
    return {normal, Dot(normal, view_origin)};
}

void R_BuildFrustum() {
    const std::array<Vec3, 4> normals = FrustumNormals();
    for (size_t side = 0; side < normals.size(); side++)
        view_frustum[side] = SideThroughEye(normals[side]);
}

void GL_PerspectiveFrustum(double fov_y, double aspect) {
    // For a fov_y of 90 the tangent is 1 and top is 4.
    const double top = NEAR_CLIP * std::tan(fov_y * DEGREES_TO_RADIANS / 2), right = top * aspect;
    glFrustum(-right, right, -top, top, NEAR_CLIP, FAR_CLIP);
}

// Faces are wound clockwise, which GL calls their back; a flip turns that round.
void R_MirrorFlip(ViewFlip flip) {
    glScalef(flip == ViewFlip::Horizontal ? -1 : 1, flip == ViewFlip::Vertical ? -1 : 1, 1);
    glCullFace(flip == ViewFlip::None ? GL_FRONT : GL_BACK);
}

void LoadProjection(ViewFlip flip) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GL applies the last matrix multiplied first, so the flip acts on the finished projection.
    R_MirrorFlip(flip);
    GL_PerspectiveFrustum(view_def.fov_y, static_cast<double>(view_def.width) / view_def.height);
}

} // namespace

void R_PrepareViewFrame() {
    const Axes axes = Math_AnglesToVectors(view_def.angles);
    view_origin = view_def.origin;
    view_forward = axes.forward;
    view_right = axes.right;
    view_up = axes.up;
    view_leaf = &Mod_PointInLeaf(view_origin, *cl.world_model);
    R_BuildFrustum();
}

void R_NarrowFrustum(std::span<const Vec3> window) {
    const auto depth = [](Vec3 point) { return Dot(point - view_origin, view_forward); };
    // The slopes divide by the depth, so a point beside or behind the eye would spoil them; the
    // frustum then stays as it was.
    if (std::any_of(window.begin(), window.end(), [&](Vec3 point) { return depth(point) < NEAR_CLIP; }))
        return;

    // Each side leans away from the line of sight by a slope: so far outward for each unit forward.
    for (Plane& side : view_frustum) {
        const float forward_share = Dot(side.normal, view_forward);
        // Example: for the normal forward + right the share is 1 and outward is left, so the
        // present slope is 1. Points reaching at most 2 left at 10 forward give 0.2, and the new
        // normal is 0.2 * forward + right. A larger slope changes nothing, so planes only move
        // inward. `window` must hold at least one point.
        const Vec3 across = view_forward * forward_share - side.normal, outward = Normalized(across);
        float slope = -std::numeric_limits<float>::max();
        for (const Vec3 point : window)
            slope = std::max(slope, Dot(point - view_origin, outward) / depth(point));
        if (slope < forward_share / Length(across))
            side = SideThroughEye(view_forward * slope - outward);
    }
}

DrawableRect R_Viewport(const ViewDef& view, const VideoInfo& screen, DrawableRect drawable) {
    int left = view.x * drawable.width / screen.width;
    int right = (view.x + view.width) * drawable.width / screen.width;
    // GL counts rows from the bottom, the view from the top. A view of height 432 at y 0 on a
    // 480-line screen, drawn 1080 high, runs from 108 to 1080.
    int top = (screen.height - view.y) * drawable.height / screen.height;
    const int bottom = (screen.height - view.y - view.height) * drawable.height / screen.height;

    // The divisions round, and must leave no gap beside the border tiles.
    if (left > 0)
        left--;
    if (right < drawable.width)
        right++;
    if (top < drawable.height)
        top++;
    return {drawable.x + left, drawable.y + bottom, right - left, top - bottom};
}

void R_LoadViewMatrices(ViewFlip flip) {
    Batch_Flush();
    const DrawableRect viewport = R_Viewport(view_def, video_info, GL_BeginFrame());
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    LoadProjection(flip);

    // Comes first, because it resets the matrix and leaves the modelview selected for the calls
    // below. They take effect from the last upward: the translation, then yaw, pitch and roll.
    R_LoadEyeMatrix();
    glRotatef(-view_def.angles[ROLL], 1, 0, 0);
    glRotatef(-view_def.angles[PITCH], 0, 1, 0);
    glRotatef(-view_def.angles[YAW], 0, 0, 1);
    glTranslatef(-view_origin.x, -view_origin.y, -view_origin.z);
    Batch_EnableCulling(gl_cull.IsOn());
}

void R_LoadEyeMatrix() {
    Batch_Flush();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Together the two turns take x to GL's -z, the way it looks, and z to its y, which is up.
    glRotatef(-90, 1, 0, 0);
    glRotatef(90, 0, 0, 1);
}

void R_SetDepthRange(DepthRange range) {
    Batch_Flush();
    glDepthRange(range.near_end, range.far_end);
}
