// Moving a point through one hull.
#pragma once

#include "resources/brush.h"

struct edict;

// A trace stops this far short of what it hits.
constexpr float TRACE_EPSILON = 0.03125f;

struct TraceResult {
    bool all_solid = false;
    bool start_solid = false;
    bool in_open = false, in_water = false; // some part of the segment was
    float fraction = 1;                     // of the segment travelled
    Vec3 end_pos;
    Vec3 plane_normal; // of what was hit, facing the start
    float plane_dist = 0;
    edict* ent = nullptr; // the server's: what was hit
};

// The Contents at a point, below one clip node of the hull.
int SV_HullPointContents(const Hull& hull, int node, Vec3 point);

// Traces from the hull's root, starting from a result that is all solid, complete and at `end`.
TraceResult SV_TraceHull(const Hull& hull, Vec3 start, Vec3 end);

// Continues `trace` over the part of a segment between two fractions. False when it was stopped.
bool SV_RecursiveHullCheck(const Hull& hull, int node, float from_fraction, float to_fraction, Vec3 from, Vec3 to,
                           TraceResult& trace);

// A hull that is solid inside a box. Valid until the next call.
const Hull& SV_BoxHull(Vec3 mins, Vec3 maxs);
