// Entity fragments: a static entity is linked once into every leaf that its box touches, and is listed for drawing
// when one of them is seen.
#pragma once

struct BspLeaf;
struct ClientEntity;

constexpr int MAX_EFRAGS = 640;

// Frees every fragment and empties the lists of the world's leaves. R_BeginMap does it for a new level.
void R_ClearEfrags();

// Nothing for an entity without a model, or before there is a world.
void R_LinkEfrags(ClientEntity& entity);
void R_UnlinkEfrags(ClientEntity& entity);

// Adds the entities of a leaf to visible_entities, each at most once a frame.
void R_StoreEfrags(const BspLeaf& leaf);
