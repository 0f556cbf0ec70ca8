// The things in the client's level.
#include "world/scene.h"

namespace {

// Each takes the record of its place in visible_entities.
std::array<ClientEntity, MAX_VISIBLE_ENTITIES> temp_entities;

DynamicLight& ChooseLight(int key) {
    // Unowned lights have key 0, so searching for 0 would take over the first of them even while
    // it still shines.
    if (key != 0)
        for (DynamicLight& light : dynamic_lights)
            if (light.key == key)
                return light;
    for (DynamicLight& light : dynamic_lights)
        if (light.die_time < cl.time)
            return light;
    // With no expired light left, the first is given up, even if it is alive.
    return dynamic_lights[0];
}

} // namespace

bool VisibleEntities::Add(ClientEntity& entity) {
    if (count == entities.size())
        return false;
    entities[count++] = &entity;
    return true;
}

ClientEntity* CL_AllocTempEntity() {
    const size_t place = visible_entities.All().size();
    if (place == temp_entities.size())
        return nullptr;
    ClientEntity& entity = temp_entities[place] = {};
    visible_entities.Add(entity);
    return &entity;
}

DynamicLight& CL_NewDynamicLight(int key) {
    // The whole record is replaced, which leaves radius and die_time at 0: the light stays dark
    // until the caller sets both.
    return ChooseLight(key) = {.key = key, .color = DEFAULT_LIGHT_COLOR};
}

void CL_FadeDynamicLights() {
    const auto elapsed = static_cast<float>(cl.time - cl.old_time);
    for (DynamicLight& light : dynamic_lights)
        if (light.IsAlive())
            light.radius = std::max(light.radius - light.decay * elapsed, 0.0f);
}

void CL_ClearScene() {
    // The counts and view_entity are read from cl, so the entities have to be cleared before cl is
    // reset below.
    std::fill_n(client_entities.begin(), cl.entity_count, ClientEntity{});
    std::fill_n(static_entities.begin(), cl.static_count, ClientEntity{});
    client_entities[0] = CL_ViewEntity() = {};
    cl = {};
    visible_entities.Clear();
    dynamic_lights.fill({});
    light_styles.fill({});
}
