// Reads baselines, static entities, entity updates and the player's state.
#include "client/parse_entities.h"

#include "client/client.h"
#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/random.h"
#include "renderer/efrags.h"
#include "renderer/models/player_skin.h"
#include "resources/model.h"
#include "world/scene.h"

namespace {

// Turns the messages about entities and the player into client state. An entity update is a set of
// changes to the entity's baseline, not to its last update; it is read completely, then applied as
// looks and as place. Static entities arrive as a bare baseline, go into a table of their own and
// are linked to the world right away. The update times and the pairs of positions stored here are
// what relinking later interpolates from, so their order, newest first, matters to both sides.
constexpr float MAX_GRASS_YAW = 100;

// The result can be null for an entry that holds no model, and callers have to cope with that. The
// lower bound also stops the -1 of a read past the end.
Model* PrecachedModel(int index) {
    if (index < 0 || index >= MAX_MODELS)
        Host_Error("CL_ParseModel: bad modnum");
    return cl.precached_models[static_cast<size_t>(index)];
}

// What the update leaves out stays as in `state`.
EntityState ReadUpdatedState(int mask, EntityState state) {
    // The table is in the order of the bytes in the message, so reordering its rows would put
    // values into the wrong fields.
    constexpr std::pair<int, int EntityState::*> BYTE_FIELDS[] = {
        {UPDATE_MODEL, &EntityState::model_index}, {UPDATE_FRAME, &EntityState::frame},
        {UPDATE_COLORMAP, &EntityState::colormap}, {UPDATE_SKIN, &EntityState::skin},
        {UPDATE_EFFECTS, &EntityState::effects},
    };
    for (const auto& [bit, field] : BYTE_FIELDS)
        if (mask & bit)
            state.*field = InMsg_Byte();
    // Origin and angle alternate axis by axis, so this can't be split into two loops.
    for (int axis = 0; axis < 3; axis++) {
        if (mask & UPDATE_ORIGIN_BITS[axis])
            state.origin[axis] = InMsg_Coord();
        if (mask & UPDATE_ANGLE_BITS[axis])
            state.angles[axis] = InMsg_Angle();
    }
    return state;
}

void ChangeModel(ClientEntity& entity, Model* model) {
    entity.model = model;
    entity.trail_intensity = 1;
    if (!model)
        return;
    Con_DevWrite("model is %s\n", model->name.c_str());
    // A random phase keeps entities that share the model from animating in step.
    entity.anim_phase = model->random_sync ? Com_RandomReal(1) : 0;
}

void ApplyLooks(ClientEntity& entity, int number, Model* model, const EntityState& state) {
    // Colormap 0 is allowed beside one for each client, hence the inclusive upper bound.
    if (state.colormap < 0 || state.colormap > cl.max_clients)
        Host_Error("i >= cl.maxclients");
    // Worked out before the model and skin are overwritten, after which both comparisons would
    // find no change.
    const bool skin_changed = model != entity.model || state.skin != entity.skin;
    if (model != entity.model)
        ChangeModel(entity, model);
    entity.frame = state.frame;
    entity.colormap = state.colormap;
    entity.skin = state.skin;
    entity.effects = state.effects;
    // Entities 1 to max_clients are the players, while skins count from 0: entity 1 has skin 0.
    if (skin_changed && number >= 1 && number <= cl.max_clients)
        R_TranslateSkin(number - 1);
}

// Normally the former newest sample becomes the older one: x going from 10 to 20 is stored as {20,
// 10}. A snap stores {20, 20}, which leaves no distance to glide over.
void ApplyPlace(ClientEntity& entity, const EntityState& state, bool snap) {
    entity.update_origins = {state.origin, snap ? state.origin : entity.update_origins[0]};
    entity.update_angles = {state.angles, snap ? state.angles : entity.update_angles[0]};
    if (snap) {
        entity.origin = state.origin;
        entity.angles = state.angles;
        entity.snap_next_relink = true;
    }
}

ClientEntity& ReadNewStaticEntity() {
    if (cl.static_count == MAX_STATIC_ENTITIES)
        Host_Error("Too many static entities");
    const EntityState state = CL_ReadBaseline();
    ClientEntity& entity = static_entities[static_cast<size_t>(cl.static_count++)];
    // Assigning a whole new value also resets the fields not named, so nothing lingers from an
    // earlier use of the slot. The trail starts at the origin, so it has no gap to bridge.
    entity = {.baseline = state,
              .model = PrecachedModel(state.model_index),
              .origin = state.origin,
              .angles = state.angles,
              .frame = state.frame,
              .skin = state.skin,
              .trail_point = state.origin};
    return entity;
}

void ReadItems() {
    const auto items = static_cast<unsigned>(InMsg_Long());
    // Marks the time of newly gained items only. With 0101 held and 0110 received, bit 1 alone is
    // stamped. The old set is needed for this, so it is replaced after the loop.
    for (size_t bit = 0; bit < NUM_ITEM_BITS; bit++)
        if ((items & ~cl.items) >> bit & 1)
            cl.item_times[bit] = cl.time;
    cl.items = items;
}

// The expansion games send the number of the item's bit.
int ReadActiveWeapon() {
    const int byte = InMsg_Byte();
    // Byte 3 becomes 8, the value with bit 3 set. The remainder keeps the shift within the range
    // of item bits.
    return com_standard_game ? byte : static_cast<int>(1u << (static_cast<unsigned>(byte) % NUM_ITEM_BITS));
}

} // namespace

ClientEntity& CL_EntityNum(int number) {
    if (number < 0 || number >= MAX_EDICTS)
        Host_Error("CL_EntityNum: %i is an invalid number", number);
    // Never lowers the count: number 7 raises a count of 5 to 8 and leaves a count of 20 alone.
    cl.entity_count = std::max(cl.entity_count, number + 1);
    return client_entities[static_cast<size_t>(number)];
}

void CL_ParseModel(int first_byte) {
    // The first entity update after the spawned stage is what completes the signon.
    if (cl_persist.signon == SIGNON_SPAWNED) {
        cl_persist.signon = SIGNON_COMPLETE;
        CL_SignonReply();
    }
    // The second byte supplies the mask's upper eight bits. The mask must be whole before the
    // number is read, since it decides how wide the number is.
    const int mask = first_byte & UPDATE_SECOND_BYTE ? first_byte | InMsg_Byte() << 8 : first_byte;
    const int number = mask & UPDATE_LONG_NUMBER ? InMsg_Short() : InMsg_Byte();
    ClientEntity& entity = CL_EntityNum(number);
    // The baseline is passed by value and stays intact, so a field left out falls back to it and
    // not to the previous update.
    const EntityState state = ReadUpdatedState(mask, entity.baseline);
    Model* model = PrecachedModel(state.model_index);

    // True if the entity had no update in the previous message. Both this and the lost model must
    // be taken before the lines below overwrite what they compare, and the message's svc_time must
    // already have been read.
    const bool was_absent = entity.update_time != cl.server_times[1];
    const bool lost_model = entity.model && !model;
    entity.update_time = cl.server_times[0];
    ApplyLooks(entity, number, model, state);
    ApplyPlace(entity, state, was_absent || lost_model);
    // Here only the flag is set; the older sample is kept, unlike in a full snap.
    if (mask & UPDATE_NO_LERP)
        entity.snap_next_relink = true;
}

EntityState CL_ReadBaseline() {
    // Designated initializers are evaluated in the order written, which is the order of the bytes.
    EntityState state{
        .model_index = InMsg_Byte(), .frame = InMsg_Byte(), .colormap = InMsg_Byte(), .skin = InMsg_Byte()};
    for (int axis = 0; axis < 3; axis++) {
        state.origin[axis] = InMsg_Coord();
        state.angles[axis] = InMsg_Angle();
    }
    return state;
}

void CL_ReadStaticEntity() {
    ClientEntity& entity = ReadNewStaticEntity();
    if (entity.model && entity.model->effect.code == MODELFX_GRASS)
        entity.angles[YAW] = Com_RandomReal(MAX_GRASS_YAW);
    R_LinkEfrags(entity);
}

void CL_ReadStaticEntityAlpha() {
    ClientEntity& entity = ReadNewStaticEntity();
    const int alpha = InMsg_Byte();
    // An alpha of 0 stands for fully opaque, just like 255, while 51 gives 0.2.
    entity.alpha = alpha > 0 ? static_cast<float>(alpha) / UINT8_MAX : 1;
    R_LinkEfrags(entity);
}

void CL_ReadClientData() {
    const int mask = InMsg_Short();
    // These helpers read from the message only if their bit is set, so the statements below must
    // stay in payload order.
    const auto char_if = [mask](int bit, int absent = 0) {
        return static_cast<float>(mask & bit ? InMsg_Char() : absent);
    };
    const auto byte_if = [mask](int bit) { return mask & bit ? InMsg_Byte() : 0; };

    // The one field whose absence means something other than 0.
    cl.view_height = char_if(STATE_VIEW_HEIGHT, DEFAULT_VIEW_HEIGHT);
    cl.ideal_pitch = char_if(STATE_IDEAL_PITCH);
    // Keeps the previous velocity for interpolation, so it must run before the loop writes the new
    // one.
    cl.server_velocity[1] = cl.server_velocity[0];
    for (int axis = 0; axis < 3; axis++) {
        cl.punch_angle[axis] = char_if(STATE_PUNCH << axis);
        cl.server_velocity[0][axis] = char_if(STATE_VELOCITY << axis) * VELOCITY_UNIT;
    }
    // Items have no mask bit and are always present, as are health, the ammunition counts and the
    // active weapon.
    ReadItems();
    cl.on_ground = mask & STATE_ON_GROUND;
    cl.in_water = mask & STATE_IN_WATER;

    cl.stats[STAT_WEAPON_FRAME] = byte_if(STATE_WEAPON_FRAME);
    cl.stats[STAT_ARMOR] = byte_if(STATE_ARMOR);
    cl.stats[STAT_WEAPON] = byte_if(STATE_WEAPON);
    cl.stats[STAT_HEALTH] = InMsg_Short();
    for (Stat stat : {STAT_AMMO, STAT_SHELLS, STAT_NAILS, STAT_ROCKETS, STAT_CELLS})
        cl.stats[stat] = InMsg_Byte();
    cl.stats[STAT_ACTIVE_WEAPON] = ReadActiveWeapon();
}
