// The loaders' calls into the renderer. The host fills them in.
#pragma once

#include "resources/pixels.h"

constexpr int SKY_PICTURE_WIDTH = 256, SKY_PICTURE_HEIGHT = 128;

struct ResourceHooks {
    void (*clear_sky_box)() = [] {};
    void (*select_sky_box)(std::string_view name) = [](std::string_view) {};
    void (*upload_sky_layers)(const PixelView& sky_picture) = [](const PixelView&) {};
};

inline ResourceHooks resource_hooks;
