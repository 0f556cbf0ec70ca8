// Sprite entities: one picture that faces the view, or the entity's own way.
#pragma once

struct ClientEntity;
struct SpriteFrame;

const SpriteFrame& R_CurrentSpriteFrame(const ClientEntity& entity);

void R_DrawSpriteEntity(ClientEntity& entity);
