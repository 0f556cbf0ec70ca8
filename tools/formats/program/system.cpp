// The places of the system's globals and entity fields.
#include "formats/program/system.h"

#include "formats/program/linker.h"

namespace formats::progs {
namespace {

// The globals follow the parameter words in this order, without gaps.
void DeclareGlobals(Linker& linker) {
    using namespace global;
    // A global gets its word when it is first asked for, so the order of a list is the order in
    // the table.
    const auto declare = [&](std::initializer_list<Expression> globals) {
        for (const Expression& named : globals)
            linker.WordOf(*named.node);
    };
    declare({self_entity, other_entity, world_entity, global::time, frame_time, retouch_count, map_name, deathmatch,
             coop, teamplay, server_flags, total_secrets, total_monsters, found_secrets, killed_monsters});
    // These take one word each between killed_monsters and forward_vector, so another
    // SPAWN_PARM_COUNT would move every global declared after them.
    for (int i = 0; i < SPAWN_PARM_COUNT; i++)
        declare({SpawnParm(i)});
    declare({forward_vector, up_vector, right_vector, trace_all_solid, trace_start_solid, trace_completed_fraction,
             trace_end_pos, trace_normal, trace_distance, trace_entity, trace_in_open, trace_in_water, message_entity});

    // The ten entry points share this one function. Its code is not made here, but when the
    // Program constructor compiles what is pending.
    const Function idle("DoNothing", [] {});
    for (const Callback& entry_point :
         {main_function, frame_start_function, pre_think_function, post_think_function, kill_function, connect_function,
          put_in_server_function, disconnect_function, new_parms_function, change_parms_function})
        linker.SetFirstValue(*entry_point.node, *idle.node);
}

void DeclareFields(Linker& linker, SystemSet set) {
    using namespace field;
    // PlaceField returns the word after the field, so each run is packed from its first word:
    // model_index is at 0, abs_min at 1 to 3, abs_max at 4 to 6 and local_time at 7.
    const auto place = [&](int first_word, std::initializer_list<FieldValue> run) {
        for (const FieldValue& named : run)
            first_word = linker.PlaceField(*named.node, first_word);
    };
    // Inserting, removing or swapping a name moves the rest of its run. This one ends with chain
    // at word 60, and 61 stays free before the next run.
    place(0, {model_index,
              abs_min,
              abs_max,
              local_time,
              move_type,
              solid,
              origin,
              old_origin,
              velocity,
              angles,
              angular_velocity,
              punch_angle,
              classname,
              model,
              frame,
              skin,
              effects,
              mins,
              maxs,
              size,
              touch,
              use,
              think,
              blocked,
              next_think,
              ground_entity,
              health,
              frags,
              weapon,
              weapon_model,
              weapon_frame,
              current_ammo,
              ammo_shells,
              ammo_nails,
              ammo_rockets,
              ammo_cells,
              items,
              takes_damage,
              chain});
    // Takes words 62 to 65, three of them for view_offset, and leaves 66 free.
    place(62, {view_offset, button_attack});
    // Takes words 67 to 78, with view_angle at 70 to 72.
    place(67, {button_jump, impulse, fix_angle, view_angle, ideal_pitch, net_name, enemy, flags, colormap, team});
    place(80, {teleport_until});
    place(82, {armor, water_level, water_type, yaw_goal, yaw_turn_speed, aim_entity, goal_entity, spawn_flags});
    // Ends with sounds at word 100, as move_direction takes 96 to 98. In the standard set, the
    // first field that a program adds without a place of its own follows at 101.
    place(92, {damage_taken, damage_saved, damage_inflictor, owner, move_direction, message, sounds});
    // Only this set has words 110 and 111 taken from the start, so fields added later follow at
    // 112.
    if (set == SystemSet::Enhanced)
        place(110, {fade_mode, pull_strength});
}

} // namespace

Float global::SpawnParm(int index) {
    // Each call makes a new node, and the name alone ties it to the declared global: index 3 gives
    // "spawn_parm3".
    return Global<Float>("spawn_parm" + std::to_string(index));
}

void DeclareSystem(Linker& linker, SystemSet set) {
    DeclareGlobals(linker);
    DeclareFields(linker, set);
}

} // namespace formats::progs
