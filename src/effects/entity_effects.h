// The effects that entities show by themselves.
#pragma once

struct ClientEntity;

// For the relink, once the entity has been placed: what its second and third effect fields ask for.
void R_ExtendedEntityEffects(ClientEntity& entity);

// Before an entity whose model has an effect code is drawn. It may change the entity's alpha, or hide it.
void R_ModelAutoEffects(ClientEntity& entity);
