// The screen, the view into the level, and where the keys go.
#pragma once

#include "core/math.h"

#include <algorithm>
#include <array>

struct BspLeaf;
struct ClientEntity;

struct VideoInfo {
    int width = 0, height = 0; // every 2D coordinate is in these units
    bool recalc = false;       // the view rectangle must be computed again
};

inline VideoInfo video_info;

// The screen code fills in the rectangle and the fields of view, the view code the origin and the angles.
struct ViewDef {
    int x = 0, y = 0, width = 0, height = 0;
    Vec3 origin, angles;
    float fov_x = 0, fov_y = 0; // degrees
};

inline ViewDef view_def;

// The scene being drawn is a reflection. Only the depth test keeps that within its mirror, so nothing may skip the
// test.
inline bool in_mirror_pass = false;

// Of the scene being drawn, which may be a mirror's; set by the renderer.
inline Vec3 view_origin, view_forward, view_right, view_up;
inline BspLeaf* view_leaf = nullptr;
inline std::array<Plane, 4> view_frustum; // the planes face inward
inline int render_frame_number = 0;

// True when the box lies wholly behind one side of the frustum.
inline bool R_BoxOutsideFrustum(Vec3 mins, Vec3 maxs) {
    return std::any_of(view_frustum.begin(), view_frustum.end(),
                       [&](const Plane& side) { return BoxOnPlaneSide(mins, maxs, side) == SIDE_BACK; });
}

enum KeyDestination { KEYDEST_GAME, KEYDEST_CONSOLE, KEYDEST_CHAT, KEYDEST_MENU, KEYDEST_CHATCONSOLE };
inline KeyDestination key_dest = KEYDEST_GAME;
