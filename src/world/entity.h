// The client's view of one entity.
#pragma once

#include "world/protocol.h"

#include <array>

struct efrag;
struct Model;

// A value that the renderer glides from one place to the next.
struct Glide {
    double start = 0; // real time; 0 restarts it
    Vec3 from, to;
};

// The two poses that an alias model is between.
struct PoseGlide {
    const Model* model = nullptr; // whose poses they are
    double start = 0;
    int from = 0, to = 0;
};

// Values of `effects3` that change how an entity is drawn.
enum EntityLook {
    LOOK_FLICKERING = 25,
    LOOK_SHATTERED = 26,
    LOOK_ON_TOP = 32,
    LOOK_STREAKED_TRAIL = 48,
    LOOK_TRAILING = 51, // a weapon that glides after the view
    LOOK_ON_TOP_IN_SIGHT = 52,
    LOOK_HIDDEN = 54,
};

struct ClientEntity {
    // As the server described it. The samples are newest first.
    EntityState baseline;
    double update_time = 0; // server time of the last message that held it
    std::array<Vec3, 2> update_origins, update_angles;
    bool snap_next_relink = false;

    // As it is shown in this frame.
    Model* model = nullptr;
    Vec3 origin, angles;
    int frame = 0;
    int skin = 0;
    int colormap = 0; // the number + 1 of the player whose colours it wears, or 0
    int effects = 0, effects2 = 0, effects3 = 0;
    float anim_phase = 0;
    float alpha = 0, scale = 0; // 0 reads as 1

    // The renderer's.
    efrag* efrags = nullptr;
    int visible_stamp = 0, drawn_mark = 0; // the scenes in which it was last listed, and last sorted
    int leaf_contents = 0;
    Glide lerp_move, lerp_turn;
    PoseGlide lerp_pose;
    Vec3 light_offset; // the light it was last drawn in

    // The effects'.
    Vec3 trail_point; // its origin before the last relink
    double trail_time = 0;
    float trail_intensity = 0;
    int last_footstep_frame = 0;
};
