// The course of a level: the world, where players appear, the limits of a match, and the intermission.
#include "sample/logic/level.h"

#include "sample/logic/combat.h"
#include "sample/logic/player.h"

namespace sample::logic {
namespace {

constexpr const char* START_CLASS = "info_player_start";
constexpr const char* DEATHMATCH_CLASS = "info_player_deathmatch";
constexpr const char* CAMERA_CLASS = "info_intermission";

// Ten letters a second: 'a' is dark and 'k' is the light as it was baked.
constexpr const char* LIGHT_STYLES[] = {
    "k",                                            // steady
    "kljkmkjlkikllmjkljikl",                        // torch
    "ddeefghijkllmmmllkjihgfeed",                   // slow pulse
    "kkkkkkkbkkkkkkkkkkkkcakkbkkkkkkkkkkkkkaaabfk", // failing lamp
};

constexpr float SHORTEST_INTERMISSION = 2;
constexpr float LONGEST_MATCH_INTERMISSION = 15;
constexpr float SECONDS_PER_MINUTE = 60;

constexpr float SAFE_DISTANCE = 600; // a spot this far from every rival is as good as any
constexpr float SPOT_LUCK = 200;
constexpr float SIDESTEP = 48;
constexpr float SIDESTEP_ROOM = 72;
constexpr int SIDESTEP_DIRECTIONS = 8;

constexpr Field<Vector> mangle{"mangle"}; // a camera's pitch, yaw and roll

// Keys of the world that only the engine reads; it complains of a key that is no field.
constexpr Field<String> sky{"sky"}, wad{"wad"};

const String next_map = Global<String>("next_map");
const Float intermission_start = Global<Float>("intermission_start");

const Function DistanceToRivals("DistanceToRivals", [](Vector point) {
    const Float nearest = Local(SAFE_DISTANCE);
    ForEachWith(classname, PLAYER_CLASS, [&](Entity player) {
        If(player != self && player[health] > 0, [&] {
            const Float distance = Local(VectorLength(player[origin] - point));
            nearest = Smaller(nearest, distance);
        });
    });
    return nearest;
});

const Function CheckLimits("CheckLimits", [] {
    const Float minutes = Local(ReadCvar("timelimit"));
    If(minutes > 0 && now >= minutes * SECONDS_PER_MINUTE, [] { BeginIntermission(global::map_name); });
    const Float winning_frags = Local(ReadCvar("fraglimit"));
    ReturnIf(winning_frags <= 0);
    ForEachWith(classname, PLAYER_CLASS, [&](Entity player) {
        If(player[frags] >= winning_frags, [] { BeginIntermission(global::map_name); });
    });
});

// A match goes on by itself, so that a server which everyone has left does not stay in the intermission.
const Function StartFrame("StartFrame", [] {
    ReturnIf(!global::deathmatch);
    If(!InIntermission(), [] { CheckLimits(); }).ElseIf(now > intermission_start + LONGEST_MATCH_INTERMISSION, [] {
        LeaveIntermission();
    });
});

void SpawnWorld() {
    PrecachePlayer();
    int style = 0;
    for (const char* pattern : LIGHT_STYLES)
        SetLightStyle(style++, pattern);
}

} // namespace

Float InIntermission() {
    return intermission_start;
}

const decltype(BeginIntermission) BeginIntermission("BeginIntermission", [](String map) {
    ReturnIf(InIntermission());
    intermission_start = now;
    next_map = map;
    ForEachWith(classname, PLAYER_CLASS, [](Entity player) { JoinIntermission(player); });
});

// Without a model's name the player is sent to no other client, and still to its own, which takes the view from it.
const decltype(JoinIntermission) JoinIntermission("JoinIntermission", [](Entity player) {
    player[model] = "";
    player[solid] = Solid::Not;
    player[takes_damage] = TakesDamage::No;
    player[move_type] = MoveType::None;
    player[velocity] = {};
    const Entity camera = Local(Find(world, classname, CAMERA_CLASS));
    If(camera, [&] {
        player[view_offset] = {};
        player[angles] = camera[mangle];
        player[fix_angle] = true;
        PlaceEntity(player, camera[origin]);
    });
    global::message_entity = player;
    MsgByte(Destination::MessageEntity, svc_intermission);
});

const Function<> LeaveIntermission("LeaveIntermission", [] {
    If(now > intermission_start + SHORTEST_INTERMISSION, [] { RequestLevelChange(next_map); });
});

const Function<Entity()> ChooseSpawnSpot("ChooseSpawnSpot", [] {
    const Entity best = Local(Find(world, classname, START_CLASS));
    If(global::deathmatch || !best, [&] {
        const Float best_score = Local(-1);
        ForEachWith(classname, DEATHMATCH_CLASS, [&](Entity spot) {
            const Float score = Local(DistanceToRivals(spot[origin]) + RandomFraction() * SPOT_LUCK);
            If(score > best_score, [&] {
                best = spot;
                best_score = score;
            });
        });
    });
    return best;
});

const decltype(FreePointNear) FreePointNear("FreePointNear", [](Vector wanted) {
    If(!OccupantAt(self, wanted), [&] { Return(wanted); });
    For(0, SIDESTEP_DIRECTIONS, [&](Float turn) {
        AnglesToVectors({0, turn * (360.f / SIDESTEP_DIRECTIONS), 0});
        const Vector beside = Local(wanted + global::forward_vector * SIDESTEP);
        If(InSight(wanted, wanted + global::forward_vector * SIDESTEP_ROOM) && !OccupantAt(self, beside),
           [&] { Return(beside); });
    });
    return wanted;
});

void DefineLevel(Program& program) {
    program.Set(global::frame_start_function, StartFrame);
    program.Add(sky);
    program.Add(wad);
    program.Define("worldspawn", SpawnWorld);
    for (const char* marker : {START_CLASS, DEATHMATCH_CLASS, CAMERA_CLASS})
        program.Define(marker, [] {});
}

} // namespace sample::logic
