// The client's own traces, which need no server.
#pragma once

#include "world/trace.h"

struct Model;

// Something to trace against. Without a brush model it is the box between `mins` and `maxs`.
struct TraceObstacle {
    const Model* model = nullptr;
    Vec3 origin, angles;
    Vec3 mins, maxs;
};

struct ClientTrace : TraceResult {
    int contents = 0; // of the last leaf that was entered
};

// Moves a box from `start` to `end`, in double precision. With `wanted_contents`, every other contents is solid.
ClientTrace CL_TraceAgainstModel(const TraceObstacle& obstacle, Vec3 start, Vec3 mins, Vec3 maxs, Vec3 end,
                                 int wanted_contents = 0);

// A line through the world model, in double precision. Without a level nothing is in the way.
ClientTrace CL_TraceSegment(Vec3 start, Vec3 end);

inline float CL_TraceFraction(Vec3 start, Vec3 end) {
    return CL_TraceSegment(start, end).fraction;
}

// A line through the world model as the server would trace it. Without a level nothing is in the way.
TraceResult Chase_WorldTrace(Vec3 start, Vec3 end);
