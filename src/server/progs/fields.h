// The words at the start of every entity's fields, which the engine and the game logic share.
#pragma once

#include "core/vec3.h"
#include "server/progs/field_values.h"
#include "server/progs/values.h"

#include <cstddef>

// The `game_` words are the game logic's own.
struct EdictFields {
    // A member's position is its word index in the game logic's fields: a float or a reference
    // takes one word and a Vec3 three. Moving or resizing one shifts all that follow.
    float model_index;
    Vec3 abs_min, abs_max;
    float local_time;
    FloatEnum<MoveType> move_type;
    FloatEnum<Solid> solid;
    Vec3 origin, old_origin, velocity;
    Vec3 angles, angular_velocity, punch_angle;
    StringRef classname, model;
    float frame, skin;
    FloatBits effects;
    Vec3 mins, maxs, size;
    FunctionRef touch, use, think, blocked;
    float next_think;
    EntityRef ground_entity;
    float health, frags, weapon;
    StringRef weapon_model;
    float weapon_frame;
    float current_ammo, ammo_shells, ammo_nails, ammo_rockets, ammo_cells;
    FloatBits items;
    FloatEnum<TakesDamage> takes_damage;
    EntityRef chain;
    // The number in such a name is the word index, which helps when checking the layout: chain is
    // word 60, this is 61, and view_offset fills 62 to 64.
    ProgsWord game_61;
    Vec3 view_offset;
    float button_attack;
    ProgsWord game_66;
    float button_jump, impulse, fix_angle;
    Vec3 view_angle;
    float ideal_pitch;
    StringRef net_name;
    EntityRef enemy;
    FloatBits flags;
    float colormap, team;
    ProgsWord game_79;
    float teleport_until;
    ProgsWord game_81;
    float armor;
    float water_level, water_type;
    float yaw_goal, yaw_turn_speed;
    EntityRef aim_entity, goal_entity;
    FloatBits spawn_flags;
    ProgsWord game_90, game_91;
    float damage_taken, damage_saved;
    EntityRef damage_inflictor, owner;
    Vec3 move_direction;
    StringRef message;
    float sounds;

    // The middle of the entity's box.
    Vec3 Center() const { return origin + (mins + maxs) * 0.5f; }
};

// The loader refuses a program with fewer field words than this, so these members exist in every
// entity.
constexpr uint32_t SYSTEM_FIELD_WORDS = 101;
// Catches a change of total size, but not two members of equal size that trade places.
static_assert(sizeof(EdictFields) == SYSTEM_FIELD_WORDS * sizeof(ProgsWord));
