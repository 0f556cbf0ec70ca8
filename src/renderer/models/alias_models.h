// Alias entities, MDL and MD2: a lit mesh between two poses, and its shadow.
#pragma once

struct ClientEntity;

enum class AliasRole {
    InWorld,
    Weapon, // always in view, and fixed to it without gliding
};

void R_DrawAliasEntity(ClientEntity& entity, AliasRole role);
