// The server's records: the level that is running, what outlasts it, and the client slots.
#pragma once

#include "core/message.h"
#include "core/text.h"
#include "net/net.h"
#include "server/progs/spawn_parameters.h"
#include "world/protocol.h"

#include <optional>

struct edict;
struct Model;

constexpr float ENGINE_VERSION = 1.09f;

constexpr int MAX_SIGNON = 65536;    // half of it holds the baselines of a full level
constexpr int MAX_BROADCAST = 65536; // bytes that can wait for their tick
constexpr int NUM_PING_SAMPLES = 16;

// The names of a level's models or sounds, by the index that messages carry. Index 0 is the empty name.
class PrecacheList {
public:
    std::optional<int> Find(std::string_view name) const;

    // Appends a copy of the name. Nothing when the list is full.
    std::optional<int> Add(std::string_view name);

    // A name stays at its address until the level ends.
    std::span<const std::string> Names() const { return {names.data(), count}; }

private:
    static_assert(MAX_MODELS == MAX_SOUNDS);
    std::array<std::string, MAX_MODELS> names;
    size_t count = 1;
};

// A buffer whose overflow is noted for its owner instead of being fatal.
template <size_t Size>
struct ForgivingBuffer : MessageBuffer<Size> {
    ForgivingBuffer() { this->allow_overflow = true; }
};

enum class LevelState { Loading, Active };

struct ServerState {
    bool active = false;
    bool paused = false;
    bool load_game = false; // from a save game: new slots keep their spawn parameters
    LevelState state = LevelState::Loading;
    double time = 0;

    int last_check_client = 0;
    double last_check_time = 0;

    FixedString<63> name;
    std::string model_path;
    Model* world_model = nullptr;
    PrecacheList precached_models, precached_sounds;
    std::array<Model*, MAX_MODELS> models{};
    std::array<std::string, MAX_LIGHTSTYLES> light_styles;

    ForgivingBuffer<MAX_DATAGRAM> datagram;            // this frame's events, for every client whose frame has room
    ForgivingBuffer<MAX_BROADCAST> reliable_broadcast; // waits to be copied into every client's message
    MessageBuffer<MAX_SIGNON> signon; // for every client that joins: baselines, static entities and static sounds
    bool pause_changed = false;       // the clients have not been told yet
};

struct ClientSlot {
    bool active = false;            // holds a connection
    bool entered = false;           // has sent `spawn` in this level, so the game logic knows of it
    bool spawned = false;           // has sent `begin`: it is sent frames, and moves its player
    bool send_signon = false;       // is signing on, and a reliable message is due
    bool awaits_level = false;      // came between levels: has neither spawn parameters nor a level yet
    std::optional<int> signon_sent; // bytes of the sign-on buffer, while that is going out
    double last_sent = 0;           // real time of the last reliable message or keep-alive to it
    double last_killed = -1;        // real time of the last `kill`
    zsocket* socket = nullptr;
    MoveCommand move;
    ForgivingBuffer<MAX_MSGLEN> message; // an overflow drops the client
    edict* player = nullptr;

    FixedString<31> name;
    int colors = 0;                                    // top × 16 + bottom
    bool name_changed = false, colors_changed = false; // the clients have not been told yet
    int last_sent_frags = 0;
    std::array<float, NUM_PING_SAMPLES> ping_samples{}; // seconds
    unsigned ping_count = 0;
    SpawnParameters spawn_parameters{};

    bool IsInGame() const { return active && spawned; }
};

struct ServerPersistent {
    int max_clients = 0;
    int slot_limit = 0; // the length of `clients`
    ClientSlot* clients = nullptr;
    int server_flags = 0; // the game logic's, from level to level
    bool change_level_issued = false;
    bool between_levels = false; // a level failed to load, and the clients of the last one wait for the next
};

inline ServerState sv_state;
inline ServerPersistent sv_persist;

// The client being served, and its entity.
inline ClientSlot* host_client = nullptr;
inline edict* current_player = nullptr;

// The usable slots, whether or not they are active. Slot i plays entity i + 1.
inline std::span<ClientSlot> SV_Slots() {
    return {sv_persist.clients, static_cast<size_t>(sv_persist.max_clients)};
}

// A client that is told what the players say: one in the game, or any that waits between levels.
inline bool SV_HearsChat(const ClientSlot& slot) {
    return slot.IsInGame() || (slot.active && sv_persist.between_levels);
}

inline int SV_SlotIndex(const ClientSlot& slot) {
    return static_cast<int>(&slot - sv_persist.clients);
}

constexpr int SAVED_GAME_PLAYERS = 1; // only games of one player are saved

// The number of players that the level takes, from the first slot on. A saved game takes as many as it was saved
// with, since the entities after theirs are the level's own.
inline int SV_PlayerRoom() {
    return sv_state.load_game ? SAVED_GAME_PLAYERS : sv_persist.max_clients;
}

// The level stands still while it is paused, and in a one-player game while the keys go to the console or a menu.
bool SV_IsRunning();

// Registers the server's cvars.
void SV_Setup();

// Reads -dedicated and -listen, allocates the slots, and sets `deathmatch` and the client's connection state.
void Host_SetupClientSlots();

// One frame of the level: new connections, their messages, physics, and what the clients are sent. Between levels
// there is no physics, and the clients that wait are heard and kept alive; new ones wait with them.
void Host_RunServerTick();
