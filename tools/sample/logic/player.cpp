// A player's life: joining, spawning, animation, death, and what is carried from level to level.
#include "sample/logic/player.h"

#include "sample/logic/combat.h"
#include "sample/logic/level.h"
#include "sample/logic/movement.h"
#include "sample/logic/weapons.h"

namespace sample::logic {
namespace {

constexpr float DEAD_VIEW_HEIGHT = -10;
// Compared with horizontal speed alone, so a player who falls straight down is not shown running.
constexpr float RUNNING_SPEED = 40;
constexpr float CRY_SECONDS = 0.6f;
constexpr float RESPAWN_SECONDS = 1.2f;
constexpr float DRAW_SECONDS = 0.4f; // keeps the press that asked for a new life from being a shot
constexpr float LEAST_CARRIED_HEALTH = 50;

// The frame that ends the animation which interrupts standing and running; 0 while there is none.
constexpr Field<Float> action_end{"action_end"};
constexpr Field<Float> respawn_time{"respawn_time"};

// One row for each spawn parameter.
struct Belonging {
    Field<Float> field;
    float at_first;
};

// A row's position is the number of its spawn parameter. NewParms, ChangeParms and SpawnPlayer all
// go through this table, so they agree on the order as long as nothing else uses these parameters
// by number.
constexpr Belonging BELONGINGS[] = {
    {health, FULL_HEALTH},      {armor, 0},        {items, ITEM_SCATTER_GUN},
    {weapon, ITEM_SCATTER_GUN}, {ammo_shells, 20}, {ammo_rockets, 0},
};

// Pairs each row with its parameter. The block may read the parameter or assign to it, which
// writes the engine's global.
void ForEachBelonging(const std::function<void(Belonging, Float parameter)>& block) {
    int index = 0;
    for (const Belonging& belonging : BELONGINGS)
        block(belonging, global::SpawnParm(index++));
}

const Function NewParms("NewParms", [] {
    ForEachBelonging([](Belonging belonging, Float parameter) { parameter = belonging.at_first; });
});

// Fills the parameters before a change of level. The dead, and everyone in deathmatch, start
// afresh. For the others health is raised first and copied afterwards, so 20 is carried on as 50
// while 80 stays 80.
const Function ChangeParms("ChangeParms", [] {
    If(global::deathmatch || self[health] <= 0, [] { NewParms(); }).Else([] {
        self[health] = Larger(self[health], LEAST_CARRIED_HEALTH);
        ForEachBelonging([](Belonging belonging, Float parameter) { parameter = self[belonging.field]; });
    });
});

// Thinks again every frame, whatever state the player is in, and steps the weapon's animation
// along with the body's. An action runs up to the frame before `action_end`; then the living go
// back to standing or running. For the dead neither branch applies, so the body stays on its last
// frame.
const Function<> AnimatePlayer("AnimatePlayer", [] {
    ThinkAfter(FRAME_SECONDS, AnimatePlayer);
    AnimateWeapon();
    If(self[frame] + 1 < self[action_end], [] { self[frame] += 1; }).ElseIf(self[health] > 0, [] {
        self[action_end] = 0;
        const Float running = VectorLength({self[velocity].X(), self[velocity].Y(), 0}) > RUNNING_SPEED;
        self[frame] = Choose(running, NextFrameOf(PLAYER_RUN), NextFrameOf(PLAYER_STAND));
    });
});

// Cuts short any action under way. Setting the think anew gives the first frame its full time
// before AnimatePlayer moves on.
void BeginAction(Animation animation) {
    self[frame] = animation.first;
    self[action_end] = animation.End();
    ThinkAfter(FRAME_SECONDS, AnimatePlayer);
}

// A player hit many times at once, as by pellets, cries out and flinches once in 0.6 seconds.
const Function PlayerPain("PlayerPain", [] {
    ReturnIf(now < self[calm_time]);
    self[calm_time] = now + CRY_SECONDS;
    PlaySound(self, Channel::Voice, SOUND_PLAYER_PAIN);
    BeginAction(PLAYER_PAIN);
});

// A frag for the player who caused the death, or one less for a victim who has nobody to blame.
const Function ScoreDeath("ScoreDeath", [] {
    If(IsPlayer(other) && other != self, [] {
        other[frags] += 1;
        PrintToAll(self[net_name], " ", self[last_harm], " by ", other[net_name], "\n");
    }).Else([] {
        self[frags] -= 1;
        PrintToAll(self[net_name], " ", self[last_harm], "\n");
    });
});

// Leaves the player entity in place as its own corpse. From here PreThink waits for a button
// press, and PostThink passes over the dead, so nothing puts the weapon model back until
// SpawnPlayer does.
const Function PlayerDeath("PlayerDeath", [] {
    ScoreDeath();
    PlaySound(self, Channel::Voice, SOUND_PLAYER_DEATH);
    BeginAction(PLAYER_DEATH);
    self[move_type] = MoveType::Toss;
    // A tossed entity that counts as standing on the ground would not be moved by the engine.
    ClearBits(self[flags], FLAG_ON_GROUND);
    self[angles] = {0, self[angles].Y(), 0};
    self[view_offset] = UP * DEAD_VIEW_HEIGHT;
    self[weapon_model] = "";
    self[weapon_frame] = 0;
    self[respawn_time] = now + RESPAWN_SECONDS;
});

const Function EnterLevel("EnterLevel", [] {
    const Entity spot = Local(ChooseSpawnSpot());
    const Vector point = Local(FreePointNear(spot[origin]));
    If(IsMultiplayer(), [&] { Materialize(self, point, spot[angles].Y()); }).Else([&] {
        PlaceEntity(self, point);
        self[angles] = spot[angles];
        // Without this the client would keep its own view angles and ignore those of the spot.
        self[fix_angle] = true;
    });
});

// Serves both a client who enters the server and one who respawns. Health, weapons and ammunition
// come from the spawn parameters, so these must be filled beforehand.
const Function SpawnPlayer("SpawnPlayer", [] {
    ForEachBelonging([](Belonging belonging, Float parameter) { self[belonging.field] = parameter; });
    self[classname] = PLAYER_CLASS;
    // Assigned as a whole, which also drops flags left from an earlier life, such as being in
    // water.
    self[flags] = FLAG_CLIENT;
    self[solid] = Solid::SlideBox;
    self[takes_damage] = TakesDamage::Aim;
    self[view_offset] = UP * DEFAULT_VIEW_HEIGHT;
    self[on_pain] = PlayerPain;
    self[on_death] = PlayerDeath;
    self[ready_time] = now + DRAW_SECONDS;
    AssignModel(self, MODEL_PLAYER);
    SetBounds(self, BODY_MINS, BODY_MAXS);
    ResetMovement();
    BeginAction(PLAYER_STAND);
    // BeginAction is used here to set the frame and start the thinking. Standing is not an action,
    // so its end is taken back and the next think is free to choose between standing and running.
    self[action_end] = 0;
    ShowEquipment();
    // Whoever arrives while the scores are shown joins the intermission and is given no place in
    // the level.
    If(InIntermission(), [] { JoinIntermission(self); }).Else([] { EnterLevel(); });
});

// Alone, the level begins again; in company, only the player does.
const Function Respawn("Respawn", [] {
    If(IsMultiplayer(), [] {
        NewParms();
        SpawnPlayer();
    }).Else([] {
        // The restart is only queued, and the player goes on thinking until it happens. Moving the
        // time ahead keeps a held button from queuing it again every frame.
        self[respawn_time] = now + RESPAWN_SECONDS;
        QueueConsoleText("restart\n");
    });
});

// The engine calls this for a client that is still signing on, too.
const Function PreThink("PreThink", [] {
    ReturnIf(!IsPlayer(self));
    const Float pressing = self[button_attack] || self[button_jump];
    If(InIntermission(), [&] {
        If(pressing, [] { LeaveIntermission(); });
    }).ElseIf(self[health] <= 0, [&] {
          If(pressing && now > self[respawn_time], [] { Respawn(); });
      }).ElseIf(self[move_type] == MoveType::Walk, [] { BeforeMove(); });
});

// The weapon comes before the equipment, so that the ammunition shown already counts this frame's
// shot or change of weapon.
const Function PostThink("PostThink", [] {
    ReturnIf(!IsLivingPlayer(self) || InIntermission());
    If(HandleWeapon(), [] { BeginAction(PLAYER_ATTACK); });
    ShowEquipment();
    If(self[move_type] == MoveType::Walk, [] { AfterMove(); });
});

const Function GiveUp("GiveUp", [] { If(self[takes_damage], [] { Kill(self, self, "gave up"); }); });

const Function Connect("Connect",
                       [] { If(IsMultiplayer(), [] { PrintToAll(self[net_name], " enters the observatory\n"); }); });

// The entity stays, for the slot's next client.
const Function Disconnect("Disconnect", [] {
    If(IsMultiplayer(), [] { PrintToAll(self[net_name], " leaves\n"); });
    // Clearing `next_think` stops AnimatePlayer, which would otherwise go on setting frames in an
    // empty slot.
    for (const Field<Float> cleared : {flags, health, frags, takes_damage, solid, move_type, model_index, next_think})
        self[cleared] = 0;
    self[classname] = "";
    self[model] = "";
});

} // namespace

void PrecachePlayer() {
    PrecacheModel(MODEL_PLAYER);
    PrecacheSounds({SOUND_PLAYER_PAIN, SOUND_PLAYER_DEATH, SOUND_TELEPORT});
    PrecacheMovement();
    PrecacheWeapons();
}

void DefinePlayer(Program& program) {
    program.Set(global::new_parms_function, NewParms);
    program.Set(global::change_parms_function, ChangeParms);
    program.Set(global::connect_function, Connect);
    program.Set(global::put_in_server_function, SpawnPlayer);
    program.Set(global::pre_think_function, PreThink);
    program.Set(global::post_think_function, PostThink);
    program.Set(global::kill_function, GiveUp);
    program.Set(global::disconnect_function, Disconnect);
}

} // namespace sample::logic
