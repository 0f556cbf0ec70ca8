// The globals and entity fields through which game logic and the engine talk.
#pragma once

#include "formats/program/values.h"

namespace formats::progs {

// DeclareGlobals reserves this many words, so the number is part of the layout and not just a
// limit on the index.
constexpr int SPAWN_PARM_COUNT = 16;

namespace global {

// These handles hold a type and a name but no word. The order of the lists in DeclareGlobals sets
// the places, so a global added here alone gets none of the fixed ones. This one comes first,
// right after the parameter words.
inline const auto self_entity = Global<Entity>("self_entity");
inline const auto other_entity = Global<Entity>("other_entity");
inline const auto world_entity = Global<Entity>("world_entity");
// Code in namespace formats::progs that also uses the C library's function of this name should
// write global::time, as DeclareGlobals does.
inline const auto time = Global<Float>("time");
inline const auto frame_time = Global<Float>("frame_time");
inline const auto retouch_count = Global<Float>("retouch_count");
// A string takes one word, since the word holds an offset into the program's text and not the text
// itself.
inline const auto map_name = Global<String>("map_name");
inline const auto deathmatch = Global<Float>("deathmatch");
inline const auto coop = Global<Float>("coop");
inline const auto teamplay = Global<Float>("teamplay");
inline const auto server_flags = Global<Float>("server_flags");
inline const auto total_secrets = Global<Float>("total_secrets");
inline const auto total_monsters = Global<Float>("total_monsters");
inline const auto found_secrets = Global<Float>("found_secrets");
inline const auto killed_monsters = Global<Float>("killed_monsters");
// Each of the three direction vectors takes three words. They lie in the table as forward, up,
// right, straight after the spawn parameters.
inline const auto forward_vector = Global<Vector>("forward_vector");
inline const auto up_vector = Global<Vector>("up_vector");
inline const auto right_vector = Global<Vector>("right_vector");
// The trace globals lie together in the order given here, from this one to trace_in_water. With
// two vectors among the nine, they take 13 words.
inline const auto trace_all_solid = Global<Float>("trace_all_solid");
inline const auto trace_start_solid = Global<Float>("trace_start_solid");
inline const auto trace_completed_fraction = Global<Float>("trace_completed_fraction");
inline const auto trace_end_pos = Global<Vector>("trace_end_pos");
inline const auto trace_normal = Global<Vector>("trace_normal");
inline const auto trace_distance = Global<Float>("trace_distance");
inline const auto trace_entity = Global<Entity>("trace_entity");
inline const auto trace_in_open = Global<Float>("trace_in_open");
inline const auto trace_in_water = Global<Float>("trace_in_water");
inline const auto message_entity = Global<Entity>("message_entity");
// From here to change_parms_function, each global holds the index of a function. All start with
// the same empty function, and Program::Set gives one of them another.
inline const auto main_function = Global<Callback>("main_function");
inline const auto frame_start_function = Global<Callback>("frame_start_function");
inline const auto pre_think_function = Global<Callback>("pre_think_function");
inline const auto post_think_function = Global<Callback>("post_think_function");
inline const auto kill_function = Global<Callback>("kill_function");
inline const auto connect_function = Global<Callback>("connect_function");
inline const auto put_in_server_function = Global<Callback>("put_in_server_function");
inline const auto disconnect_function = Global<Callback>("disconnect_function");
inline const auto new_parms_function = Global<Callback>("new_parms_function");
inline const auto change_parms_function = Global<Callback>("change_parms_function");

// What a player carries from level to level; `index` is below SPAWN_PARM_COUNT.
Float SpawnParm(int index);

} // namespace global

// Short names for the same globals: the copies share the nodes of the originals, so both spellings
// reach one word. They have to stay below the originals, which are set up first because they are
// defined first.
inline const Entity self = global::self_entity;
inline const Entity other = global::other_entity;
inline const Entity world = global::world_entity;

namespace field {

// A field handle can be constexpr because it is just a name with a type, while a global's handle
// holds a node made at run time. The words come from the runs in DeclareFields, and this field is
// at word 0.
constexpr Field<Float> model_index{"model_index"};
constexpr Field<Vector> abs_min{"abs_min"};
constexpr Field<Vector> abs_max{"abs_max"};
constexpr Field<Float> local_time{"local_time"};
constexpr Field<Float> move_type{"move_type"};
constexpr Field<Float> solid{"solid"};
// Starts at word 10 and takes three words, so its z component is at word 12.
constexpr Field<Vector> origin{"origin"};
constexpr Field<Vector> old_origin{"old_origin"};
constexpr Field<Vector> velocity{"velocity"};
constexpr Field<Vector> angles{"angles"};
constexpr Field<Vector> angular_velocity{"angular_velocity"};
constexpr Field<Vector> punch_angle{"punch_angle"};
// Text that ties an entity to code: a map's entity is spawned by the function that has this name.
constexpr Field<String> classname{"classname"};
constexpr Field<String> model{"model"};
constexpr Field<Float> frame{"frame"};
constexpr Field<Float> skin{"skin"};
constexpr Field<Float> effects{"effects"};
constexpr Field<Vector> mins{"mins"};
constexpr Field<Vector> maxs{"maxs"};
constexpr Field<Vector> size{"size"};
// The four callbacks from here to blocked are at words 42 to 45. Each holds the index of a
// function, so assigning one stores a number and calls nothing.
constexpr Field<Callback> touch{"touch"};
constexpr Field<Callback> use{"use"};
// State sets this field along with the frame, so a later assignment to it in the same function
// replaces the callback given there.
constexpr Field<Callback> think{"think"};
constexpr Field<Callback> blocked{"blocked"};
constexpr Field<Float> next_think{"next_think"};
constexpr Field<Entity> ground_entity{"ground_entity"};
// At word 48, after the callbacks, next_think and ground_entity.
constexpr Field<Float> health{"health"};
constexpr Field<Float> frags{"frags"};
constexpr Field<Float> weapon{"weapon"};
constexpr Field<String> weapon_model{"weapon_model"};
constexpr Field<Float> weapon_frame{"weapon_frame"};
constexpr Field<Float> current_ammo{"current_ammo"};
constexpr Field<Float> ammo_shells{"ammo_shells"};
constexpr Field<Float> ammo_nails{"ammo_nails"};
constexpr Field<Float> ammo_rockets{"ammo_rockets"};
constexpr Field<Float> ammo_cells{"ammo_cells"};
constexpr Field<Float> items{"items"};
constexpr Field<Float> takes_damage{"takes_damage"};
// Last of the run that starts at word 0, at word 60.
constexpr Field<Entity> chain{"chain"};
// Starts the run at word 62. The vector fills 62 to 64, which puts button_attack at 65.
constexpr Field<Vector> view_offset{"view_offset"};
constexpr Field<Float> button_attack{"button_attack"};
// Starts the run at word 67, one word after the end of the run before.
constexpr Field<Float> button_jump{"button_jump"};
constexpr Field<Float> impulse{"impulse"};
constexpr Field<Float> fix_angle{"fix_angle"};
constexpr Field<Vector> view_angle{"view_angle"};
constexpr Field<Float> ideal_pitch{"ideal_pitch"};
constexpr Field<String> net_name{"net_name"};
constexpr Field<Entity> enemy{"enemy"};
constexpr Field<Float> flags{"flags"};
constexpr Field<Float> colormap{"colormap"};
constexpr Field<Float> team{"team"};
// Stands alone at word 80, with a free word on each side.
constexpr Field<Float> teleport_until{"teleport_until"};
// Starts the run at word 82, which goes on without gaps to spawn_flags at 89.
constexpr Field<Float> armor{"armor"};
constexpr Field<Float> water_level{"water_level"};
constexpr Field<Float> water_type{"water_type"};
constexpr Field<Float> yaw_goal{"yaw_goal"};
constexpr Field<Float> yaw_turn_speed{"yaw_turn_speed"};
constexpr Field<Entity> aim_entity{"aim_entity"};
constexpr Field<Entity> goal_entity{"goal_entity"};
constexpr Field<Float> spawn_flags{"spawn_flags"};
// Starts the run at word 92, the last that both sets share.
constexpr Field<Float> damage_taken{"damage_taken"};
constexpr Field<Float> damage_saved{"damage_saved"};
constexpr Field<Entity> damage_inflictor{"damage_inflictor"};
constexpr Field<Entity> owner{"owner"};
constexpr Field<Vector> move_direction{"move_direction"};
constexpr Field<String> message{"message"};
constexpr Field<Float> sounds{"sounds"};

// The engine reads these of the enhanced set only.
constexpr Field<Float> fade_mode{"fade_mode"};
// At word 111 in the enhanced set. In a program of the standard set, this and fade_mode have no
// fixed place and are added like any other field when used.
constexpr Field<Float> pull_strength{"pull_strength"};

// The engine looks these up by name, and a program has them only when it uses or adds them.
constexpr Field<Float> alpha{"alpha"};
// The spelling of this and the other names in the group matters, since the name is what the engine
// searches for. Their words differ from program to program.
constexpr Field<Float> items2{"items2"};
constexpr Field<Float> gravity{"gravity"};
constexpr Field<Float> autoanimagic{"autoanimagic"};
constexpr Field<Float> autoanimagic_lowframe{"autoanimagic_lowframe"};
constexpr Field<String> targetname{"targetname"};

} // namespace field

class Linker;

// Gives each of the system's globals and fields its fixed word.
void DeclareSystem(Linker& linker, SystemSet set);

} // namespace formats::progs
