// The globals block of the running program, and the words at its start that the engine and the game logic share.
#pragma once

#include "core/vec3.h"
#include "server/progs/spawn_parameters.h"
#include "server/progs/values.h"

#include <array>

constexpr int MAX_PARMS = 8;
constexpr int WORDS_PER_PARM = 3;

struct ProgsGlobals {
    ProgsWord unused;
    std::array<ProgsWord, WORDS_PER_PARM> return_value;
    std::array<std::array<ProgsWord, WORDS_PER_PARM>, MAX_PARMS> parm_words;
    EntityRef self_entity, other_entity, world_entity;
    float time, frame_time;
    float retouch_count;
    StringRef map_name;
    float deathmatch, coop, teamplay;
    float server_flags;
    float total_secrets, total_monsters, found_secrets, killed_monsters;
    SpawnParameters spawn_parm;
    Vec3 forward_vector, up_vector, right_vector;
    float trace_all_solid, trace_start_solid, trace_completed_fraction;
    Vec3 trace_end_pos, trace_normal;
    float trace_distance;
    EntityRef trace_entity;
    float trace_in_open, trace_in_water;
    EntityRef message_entity;
    FunctionRef main_function, frame_start_function;
    FunctionRef pre_think_function, post_think_function;
    FunctionRef kill_function, connect_function, put_in_server_function, disconnect_function;
    FunctionRef new_parms_function, change_parms_function;
};

constexpr uint32_t SYSTEM_GLOBAL_WORDS = 92;
constexpr uint32_t MAX_GLOBAL_WORDS = 65536; // all that a definition can name
static_assert(sizeof(ProgsGlobals) == SYSTEM_GLOBAL_WORDS * sizeof(ProgsWord));

// At one address for the whole run. A return copies three words from any global, hence the two spare ones.
struct GlobalsBlock {
    ProgsGlobals system;
    std::array<ProgsWord, MAX_GLOBAL_WORDS - SYSTEM_GLOBAL_WORDS + 2> own;
};

inline GlobalsBlock progs_globals_block{};
inline ProgsGlobals& progs_globals = progs_globals_block.system;

inline ProgsWord* PR_GlobalWords() {
    return reinterpret_cast<ProgsWord*>(&progs_globals_block);
}
