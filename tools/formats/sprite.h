// Sprites: flat pictures that stand in for a model.
#pragma once

#include "formats/image.h"

namespace formats {

struct SpritePicture {
    IndexedImage image;
    // The top-left corner, right of and above the entity's origin.
    int left = -image.width / 2, up = image.height / 2;
};

// One picture, or a timed group of several.
struct SpriteFrame {
    std::vector<SpritePicture> pictures;
    float interval = 0.1f;
};

struct Sprite {
    std::vector<SpriteFrame> frames;
    int type = 2; // how it is turned; 2 faces the view
    int sync_type = 0;
    float beam_length = 0;
};

Bytes WriteSprite(const Sprite& sprite);

} // namespace formats
