// The view as GL and the culling see it: the frustum, the viewport and the matrices, all from view_def.
#pragma once

#include "renderer/video.h"
#include "world/view.h"

#include <span>

// Which way the picture is turned over while a mirror's reflection is drawn.
enum class ViewFlip { None, Horizontal, Vertical };

// A slice of the depth buffer.
struct DepthRange {
    double near_end = 0, far_end = 1;
};

// Sets view_origin, the view's axes, view_leaf and the frustum.
void R_PrepareViewFrame();

// Draws the frustum in to the smallest that still holds all of the view's lines of sight through these points' hull.
void R_NarrowFrustum(std::span<const Vec3> window);

// The pixels that the view rectangle covers, and one more on each side but the bottom where there is room.
DrawableRect R_Viewport(const ViewDef& view, const VideoInfo& screen, DrawableRect drawable);

// Sets the viewport, both matrices and the face culling.
void R_LoadViewMatrices(ViewFlip flip);

// Sets the modelview matrix to that of an eye at the origin that looks along x.
void R_LoadEyeMatrix();

void R_SetDepthRange(DepthRange range);
