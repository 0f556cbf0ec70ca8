// Entity fragments: the links between static entities and the leaves that they touch.
#include "renderer/efrags.h"

#include "core/console.h"
#include "resources/model.h"
#include "world/scene.h"
#include "world/view.h"

#include <utility>

// Links static entities to the leaves of the world that their boxes touch, so that seeing a leaf
// finds its entities. Each link in use sits in two singly linked lists at once, the leaf's through
// leafnext and the entity's through entnext, and a free one waits in efrag_free_list. Linking
// walks the BSP down from the root and pushes a fragment onto the front of both lists; unlinking
// takes it out of both again. R_ClearEfrags must run before the first link, since the free list
// starts out empty.
struct efrag {
    BspLeaf* leaf = nullptr;
    efrag* leafnext = nullptr;
    ClientEntity* entity = nullptr;
    efrag* entnext = nullptr; // also links the free list
};

namespace {

std::array<efrag, MAX_EFRAGS> efrag_pool;
efrag* efrag_free_list = nullptr;

void FreeEfrag(efrag& fragment) {
    fragment = {.entnext = efrag_free_list};
    efrag_free_list = &fragment;
}

void LinkIntoLeaf(ClientEntity& entity, BspLeaf& leaf) {
    if (!efrag_free_list) {
        Con_Write("Too many efrags!\n");
        return;
    }
    efrag* fragment = std::exchange(efrag_free_list, efrag_free_list->entnext);
    *fragment = {&leaf, leaf.efrags, &entity, entity.efrags};
    leaf.efrags = entity.efrags = fragment;
}

void R_EfragRecurse(ClientEntity& entity, BspCell& cell) {
    if (cell.contents == CONTENTS_SOLID)
        return;
    if (cell.IsLeaf()) {
        LinkIntoLeaf(entity, cell.AsLeaf());
        return;
    }
    const BspNode& node = cell.AsNode();
    const int sides =
        BoxOnNodeSide(entity.origin + entity.model->mins, entity.origin + entity.model->maxs, *node.plane);
    if (sides & SIDE_FRONT)
        R_EfragRecurse(entity, *node.children[0]);
    if (sides & SIDE_BACK)
        R_EfragRecurse(entity, *node.children[1]);
}

} // namespace

void R_ClearEfrags() {
    efrag_free_list = nullptr;
    for (efrag& fragment : efrag_pool) {
        // Entities that hold fragments must still exist here, as their lists are emptied through
        // these pointers.
        if (fragment.entity)
            fragment.entity->efrags = nullptr;
        FreeEfrag(fragment);
    }
    for (BspLeaf& leaf : cl.world_model->brush.leaves)
        leaf.efrags = nullptr;
}

void R_LinkEfrags(ClientEntity& entity) {
    if (entity.model && cl.world_model)
        R_EfragRecurse(entity, *cl.world_model->brush.root);
}

void R_UnlinkEfrags(ClientEntity& entity) {
    while (efrag* fragment = entity.efrags) {
        // The leaf's list has no back links, so the search runs from its head; the entity's own
        // list is simply popped from the front.
        efrag** link = &fragment->leaf->efrags;
        while (*link != fragment)
            link = &(*link)->leafnext;
        *link = fragment->leafnext;
        entity.efrags = fragment->entnext;
        FreeEfrag(*fragment);
    }
}

void R_StoreEfrags(const BspLeaf& leaf) {
    for (const efrag* fragment = leaf.efrags; fragment; fragment = fragment->leafnext) {
        ClientEntity& entity = *fragment->entity;
        // An entity that Add turns down stays unstamped, so another leaf can offer it again in the
        // same frame.
        if (entity.visible_stamp != render_frame_number && visible_entities.Add(entity))
            entity.visible_stamp = render_frame_number;
    }
}
