// The models and sounds that the game logic and the maps may name, and the frames of each animation.
#pragma once

namespace sample {

// Frames of a model that are meant to be shown ten a second.
struct Animation {
    int first = 0, count = 1;

    constexpr int End() const { return first + count; }
};

// Feet 24 below the origin. The engine plays footsteps on frames 1, 4, 7 and 10.
constexpr const char* MODEL_PLAYER = "progs/player.mdl";
constexpr Animation PLAYER_RUN = {0, 6};
constexpr Animation PLAYER_STAND = {12, 8};
constexpr Animation PLAYER_ATTACK = {20, 4};
constexpr Animation PLAYER_PAIN = {24, 3};
constexpr Animation PLAYER_DEATH = {27, 8};

// A walking clockwork guardian, feet 24 below the origin. Its blow lands on the fourth frame of the attack.
constexpr const char* MODEL_SENTINEL = "progs/sentinel.mdl";
constexpr Animation SENTINEL_STAND = {0, 8};
constexpr Animation SENTINEL_RUN = {8, 8};
constexpr Animation SENTINEL_ATTACK = {16, 6};
constexpr Animation SENTINEL_PAIN = {22, 3};
constexpr Animation SENTINEL_DEATH = {25, 8};

// Weapons as their bearer sees them. Frame 0 is at rest.
constexpr const char* MODEL_VIEW_SCATTER = "progs/v_scatter.mdl";
constexpr const char* MODEL_VIEW_LAUNCHER = "progs/v_launcher.mdl";
constexpr Animation WEAPON_FIRE = {1, 5};

// Items spin by themselves. They hover within 32 units above their origin, which rests on the floor.
constexpr const char* MODEL_HEALTH = "progs/health.mdl";
constexpr const char* MODEL_ARMOR = "progs/armor.mdl";
constexpr const char* MODEL_SHELLS = "progs/shells.mdl";
constexpr const char* MODEL_ROCKETS = "progs/rockets.mdl";
constexpr const char* MODEL_LAUNCHER = "progs/launcher.mdl";

// Flies along its x axis, with a trail and a light.
constexpr const char* MODEL_ROCKET = "progs/missile.mdl";

// A fire bowl on a stem with a flame that moves by itself. The origin is the flame's foot; the stem ends
// 20 below it, and a bracket reaches 12 backward, to a wall. The engine adds sparks to any "progs/fire" name.
constexpr const char* MODEL_TORCH = "progs/firebowl.mdl";

// The same with only a corona. Those sparks take 160 particles a torch, and a wall of them would leave none for a
// fight.
constexpr const char* MODEL_SCONCE = "progs/sconce.mdl";

// 48 units across, the origin at its centre.
constexpr const char* MODEL_ORRERY = "progs/orrery.md2";
constexpr Animation ORRERY_TURN = {0, 80};

// One frame, which moves by itself.
constexpr const char* MODEL_WISP = "progs/wisp.spr";

// 96 units across, and turned by its entity's angles: at a pitch of 90 it lies flat.
constexpr const char* MODEL_SIGIL = "progs/sigil.spr";

// A tuft for texture scripts to plant; the engine knows this name.
constexpr const char* MODEL_GRASS = "textures/grass.mdl";

// The value of a map's "sky" key.
constexpr const char* SKY_BOX = "night";

constexpr const char* SOUND_SCATTER_FIRE = "weapons/scatter.wav";
constexpr const char* SOUND_LAUNCHER_FIRE = "weapons/launch.wav";
constexpr const char* SOUND_NO_AMMO = "weapons/click.wav";

constexpr const char* SOUND_JUMP = "player/jump.wav";
constexpr const char* SOUND_LAND = "player/land.wav";
constexpr const char* SOUND_PLAYER_PAIN = "player/pain.wav";
constexpr const char* SOUND_PLAYER_DEATH = "player/death.wav";
constexpr const char* SOUND_BURN = "player/burn.wav";
constexpr const char* SOUND_SPLASH = "misc/h2ohit1.wav";

constexpr const char* SOUND_SENTINEL_SIGHT = "sentinel/sight.wav";
constexpr const char* SOUND_SENTINEL_ATTACK = "sentinel/attack.wav";
constexpr const char* SOUND_SENTINEL_PAIN = "sentinel/pain.wav";
constexpr const char* SOUND_SENTINEL_DEATH = "sentinel/death.wav";

constexpr const char* SOUND_HEALTH = "items/health.wav";
constexpr const char* SOUND_ARMOR = "items/armor.wav";
constexpr const char* SOUND_AMMO = "items/ammo.wav";
constexpr const char* SOUND_WEAPON = "items/weapon.wav";
constexpr const char* SOUND_RESPAWN = "items/respawn.wav";

// The two that move loop until another sound takes their channel.
constexpr const char* SOUND_DOOR_MOVE = "world/door.wav";
constexpr const char* SOUND_LIFT_MOVE = "world/lift.wav";
constexpr const char* SOUND_MOVER_STOP = "world/stop.wav";
constexpr const char* SOUND_BUTTON = "world/button.wav";
constexpr const char* SOUND_TELEPORT = "world/teleport.wav";
constexpr const char* SOUND_SECRET = "world/secret.wav";
constexpr const char* SOUND_MESSAGE = "misc/talk.wav";

// These loop.
constexpr const char* SOUND_TORCH = "ambience/torch.wav";
constexpr const char* SOUND_HUM = "ambience/hum.wav";

constexpr int TRACK_EXPLORING = 2;
constexpr int TRACK_FIGHTING = 3;

} // namespace sample
