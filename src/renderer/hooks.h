// The renderer's calls into the client above it. The host fills them in.
#pragma once

#include "platform/batch.h"

struct ClientEntity;

struct RendererHooks {
    // Sets the contents tint for the leaf that holds the view, mixes all tints, and returns the view blend.
    Color (*tint_view)(int contents) = [](int) { return Color{0, 0, 0, 0}; };

    // Shows the picture of an entity with a picture model for one frame.
    void (*draw_pic_entity)(const ClientEntity& entity) = [](const ClientEntity&) {};

    void (*clear_screen_pics)() = [] {};
};

inline RendererHooks renderer_hooks;
