// The things in the client's level: entities, dynamic lights and light styles.
#pragma once

#include "world/client_state.h"

constexpr int MAX_STATIC_ENTITIES = 8192;
constexpr int MAX_VISIBLE_ENTITIES = 1024;
constexpr int MAX_DYNAMIC_LIGHTS = 256;

inline std::array<ClientEntity, MAX_EDICTS> client_entities;          // cl.entity_count are in use
inline std::array<ClientEntity, MAX_STATIC_ENTITIES> static_entities; // cl.static_count are in use

inline ClientEntity& CL_ViewEntity() {
    return client_entities[static_cast<size_t>(cl.view_entity)];
}

// The entities to draw in this frame.
class VisibleEntities {
public:
    // False when the list is full.
    bool Add(ClientEntity& entity);
    void Clear() { count = 0; }
    void KeepFirst(size_t kept) { count = kept < count ? kept : count; }
    std::span<ClientEntity*> All() { return {entities.data(), count}; }

private:
    std::array<ClientEntity*, MAX_VISIBLE_ENTITIES> entities{};
    size_t count = 0;
};

inline VisibleEntities visible_entities;

// A cleared entity that is in visible_entities, and lasts until that is cleared; null when it is full.
ClientEntity* CL_AllocTempEntity();

constexpr Vec3 DEFAULT_LIGHT_COLOR{1, 0.5f, 0.25f};

struct DynamicLight {
    Vec3 origin;
    float radius = 0;
    double die_time = 0; // client time
    float decay = 0;     // radius lost in a second
    float minimum_light = 0;
    int key = 0; // the entity that owns it, or 0
    Vec3 color;

    bool IsAlive() const { return die_time >= cl.time && radius != 0; }
};

inline std::array<DynamicLight, MAX_DYNAMIC_LIGHTS> dynamic_lights;

// A cleared light in the default colour: the one with that key unless it is 0, else a dead one, else the first.
DynamicLight& CL_NewDynamicLight(int key);

void CL_FadeDynamicLights();

// One letter for each tenth of a second, from 'a' (dark) to 'z'.
using LightStyle = FixedString<63>;
inline std::array<LightStyle, MAX_LIGHTSTYLES> light_styles;

// Forgets `cl` and everything above.
void CL_ClearScene();
