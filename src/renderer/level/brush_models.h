// The world and the brush entities: finding the surfaces that the view sees, and having them drawn.
#pragma once

#include "resources/brush.h"

struct ClientEntity;

// Forgets the marked leaves, for a new level.
void R_ForgetVisibleLeaves();

// Marks the leaves that view_leaf can see, and the nodes above them.
void R_MarkVisibleLeaves();

// What the walk through the world leaves for later, each from near to far. Valid until the next walk.
struct DeferredSurfaces {
    std::span<const Surface*const> liquids, mirrors;
};

enum class Mirrors { AsOrdinarySurfaces, LeftOpen };

// Draws the marked part of the world and its sky, and adds its static entities to visible_entities.
DeferredSurfaces R_DrawWorldModel(Mirrors mirrors);

void R_DrawBrushEntity(const ClientEntity& entity);
