// What the client knows of its connection and its level. The client writes it; sound, effects and renderer read it.
#pragma once

#include "core/message.h"
#include "core/text.h"
#include "world/entity.h"

struct sfx_t;
struct zsocket;

enum class ConnectionState { Dedicated, Disconnected, Connected };

constexpr int MAX_DEMOS = 8;
constexpr int DEMO_LOOP_OFF = -1, NO_FORCED_TRACK = -1;

// Lasts for the whole run.
struct ClientPersistent {
    ConnectionState state = ConnectionState::Disconnected;
    int signon = SIGNON_NONE;
    zsocket* connection = nullptr;
    int connection_number = 0;   // grows whenever a connection or a demo is closed
    MessageBuffer<1024> message; // goes to the server reliably
    FixedString<2047> spawn_parameters;

    int demo_index = 0; // the next entry of the demo loop, or DEMO_LOOP_OFF
    std::array<FixedString<15>, MAX_DEMOS> demo_names;
    bool demo_recording = false, demo_playback = false, timedemo = false;
    int forced_cd_track = NO_FORCED_TRACK; // of a demo
};

struct ColorShift {
    Vec3 color; // 0 to 255
    int percent = 0;
};
enum ColorShiftIndex { CSHIFT_CONTENTS, CSHIFT_DAMAGE, CSHIFT_BONUS, CSHIFT_POWERUP, NUM_CSHIFTS };

struct ScoreboardEntry {
    FixedString<31> name;
    int frags = 0;
    int colors = 0; // top × 16 + bottom
};

enum class Intermission { None, Scores, Finale, Cutscene };

constexpr int NUM_ITEM_BITS = 32;

// Lasts for one level of one connection. Pairs of samples are newest first.
struct ClientGameState {
    // The level.
    FixedString<39> level_name;
    Model* world_model = nullptr;
    std::array<Model*, MAX_MODELS> precached_models{};
    std::array<sfx_t*, MAX_SOUNDS> precached_sounds{};
    int max_clients = 0;
    int game_type = GAME_COOP;
    std::array<ScoreboardEntry, MAX_CLIENTS> scores;
    int entity_count = 0, static_count = 0;
    int cd_track = 0;
    bool paused = false;
    Intermission intermission = Intermission::None;
    int level_completed_time = 0;

    // Time.
    std::array<double, 2> server_times{};
    double time = 0, old_time = 0; // the client's clock, now and a frame ago
    double last_message_time = 0;  // real time

    // The player.
    int view_entity = 0; // always a valid index into client_entities
    std::array<int, MAX_STATS> stats{};
    unsigned items = 0;
    std::array<double, NUM_ITEM_BITS> item_times{}; // when each was last gained
    double face_anim_time = 0;                      // the face shows pain until then
    bool on_ground = false, in_water = false;
    std::array<Vec3, 2> server_velocity;
    Vec3 velocity;
    int move_count = 0;
    MoveCommand cmd;

    // The view.
    Vec3 view_angles;
    std::array<Vec3, 2> server_view_angles; // of a demo
    Vec3 punch_angle;
    float view_height = 0;
    std::array<ColorShift, NUM_CSHIFTS> color_shifts;
    ClientEntity view_model;
    float bob_phase = 0, bob_scale = 0;

    // The drift of the pitch back to its ideal.
    float ideal_pitch = 0, pitch_velocity = 0, drift_move = 0;
    bool no_drift = false;
    double last_stop = 0;
};

inline ClientPersistent cl_persist;
inline ClientGameState cl;

// Set while the local player's last `noclip` switched it on.
inline bool host_noclip_on = false;

inline bool CL_IsConnected() {
    return cl_persist.state == ConnectionState::Connected;
}

inline bool CL_HasItem(int bit) {
    return cl.items >> bit & 1;
}
