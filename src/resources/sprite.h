// A loaded sprite. It lies on the level's hunk.
#pragma once

#include <span>

struct SpriteFrame {
    int width = 0, height = 0;
    float up = 0, down = 0, left = 0, right = 0; // its edges, from the entity's origin
    int texture = 0;
};

// What an entity's frame number selects: one picture, or a timed group of several.
struct SpriteGroup {
    std::span<const SpriteFrame> frames; // never empty
    std::span<const float> intervals;    // when each frame ends, finite and above 0; empty for a single picture
};

constexpr int SPRITE_ORIENTED = 3; // turned by the entity's angles; any other type faces the viewer

struct SpriteData {
    int type = 0;
    std::span<const SpriteGroup> groups; // never empty
};
