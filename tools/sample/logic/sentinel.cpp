// The sentinel: a clockwork guardian that waits, gives chase and strikes.
#include "sample/logic/sentinel.h"

#include "sample/logic/combat.h"

namespace sample::logic {
namespace {

constexpr float HEALTH = 90;
constexpr float EYE_HEIGHT = 24;
constexpr float TURN_PER_FRAME = 30;
constexpr float STRIDE = 15;

constexpr float SIGHT_RANGE = 900;
constexpr float HEARING_RANGE = 160; // within which it notices what is behind it

// A blow begins within 64 units but still lands within 84, so a small step back does not save the
// enemy.
constexpr float ATTACK_RANGE = 64;
constexpr float BLOW_RANGE = 84;
// The fourth frame of the swing; the ones before it give the enemy time to get away.
constexpr int BLOW_FRAME = SENTINEL_ATTACK.first + 3;
constexpr float BLOW_DAMAGE = 10;
constexpr float BLOW_DAMAGE_PER_SKILL = 4;
constexpr float BLOOD_AHEAD = 24; // of the eye of whoever is struck, who is to see it
constexpr float FLINCH_SECONDS = 1.5f;

// The engine plays this for a monster that lands from a fall.
constexpr const char* SOUND_THUD = "demon/dland2.wav";

// Each state shows one frame and names the state of the next.
extern const Function<> Stand;
extern const Function<> Chase;

Vector ToEnemy() {
    return self[enemy][origin] - self[origin];
}

// `End()` is one past the last frame.
Float OnLastFrameOf(Animation animation) {
    return self[frame] == animation.End() - 1;
}

// Near enough, and with nothing between the two pairs of eyes.
const Function CanReachEnemy("CanReachEnemy", [](Float range) {
    return VectorLength(ToEnemy()) < range && InSight(EyeOf(self), EyeOf(self[enemy]));
});

// The sign of the dot product tells front from back. A player ahead is noticed within 900 units,
// one behind or exactly beside within 160, and in either case only with a clear line between the
// eyes.
const Function Notices("Notices", [](Entity player) {
    const Vector offset = Local(player[origin] - self[origin]);
    AnglesToVectors(self[angles]);
    const Float range = Choose(Dot(offset, global::forward_vector) > 0, SIGHT_RANGE, HEARING_RANGE);
    return VectorLength(offset) < range && InSight(EyeOf(self), EyeOf(player));
});

// The way into the chase from Stand, Wake and Pain. With no enemy yet, it cries out and makes
// Chase the next state, leaving the time of the next think alone. With one already, it only
// changes the target, so a swing or run under way goes on.
const Function Hunt("Hunt", [](Entity prey) {
    ReturnIf(self[health] <= 0 || !IsLivingPlayer(prey));
    If(!self[enemy], [] {
        PlaySound(self, Channel::Voice, SOUND_SENTINEL_SIGHT);
        self[think] = Chase;
    });
    self[enemy] = prey;
    self[goal_entity] = prey;
    self[yaw_goal] = VectorYaw(ToEnemy());
});

// The next state is set first, because Hunt replaces it with Chase when a player is noticed. The
// other way round, Stand would undo the change.
const Function<> Stand("SentinelStand", [] {
    State(NextFrameOf(SENTINEL_STAND), Stand);
    const Entity player = Local(PickVisibleClient());
    If(player[takes_damage] && !(player[flags] & FLAG_NO_TARGET) && Notices(player), [&] { Hunt(player); });
});

const Function LandBlow("LandBlow", [] {
    const Vector direction = Local(UnitVector(ToEnemy()));
    ShowHit(self[enemy], EyeOf(self[enemy]) - direction * BLOOD_AHEAD, direction);
    // Skill 0 gives 10 damage, and skill 2 gives 10 + 2 * 4 = 18.
    Damage(self[enemy], self, self, BLOW_DAMAGE + ReadCvar("skill") * BLOW_DAMAGE_PER_SKILL,
           "was struck down by a sentinel");
});

// Turns to follow the enemy throughout the swing. State has already set the frame when the tests
// below look at it, and on the last frame Chase replaces the successor that State named.
const Function<> Attack("SentinelAttack", [] {
    State(NextFrameOf(SENTINEL_ATTACK), Attack);
    self[yaw_goal] = VectorYaw(ToEnemy());
    TurnTowardIdealYaw();
    If(self[frame] == SENTINEL_ATTACK.first, [] { PlaySound(self, Channel::Weapon, SOUND_SENTINEL_ATTACK); });
    If(self[frame] == BLOW_FRAME && CanReachEnemy(BLOW_RANGE), [] { LandBlow(); });
    If(OnLastFrameOf(SENTINEL_ATTACK), [] { self[think] = Chase; });
});

// Decides anew each frame. An enemy that can no longer be hurt is dropped, and clearing the field
// lets Hunt greet the next one with the sight sound. Stand and Attack are called directly, so that
// their first frame is shown at once.
const Function<> Chase("SentinelChase", [] {
    If(!self[enemy][takes_damage], [] {
        self[enemy] = world;
        Stand();
    }).ElseIf(CanReachEnemy(ATTACK_RANGE), [] {
          Attack();
      }).Else([] {
        State(NextFrameOf(SENTINEL_RUN), Chase);
        StepToGoal(STRIDE);
    });
});

// Goes on to Chase even with no enemy, for instance after harm from something other than a player;
// Chase then falls back to Stand.
const Function<> Flinch("SentinelFlinch", [] {
    State(NextFrameOf(SENTINEL_PAIN), Flinch);
    If(OnLastFrameOf(SENTINEL_PAIN), [] { self[think] = Chase; });
});

// Asks for no further think on the last frame, which leaves the body lying in that pose.
const Function<> Collapse("SentinelCollapse", [] {
    If(!OnLastFrameOf(SENTINEL_DEATH), [] { State(NextFrameOf(SENTINEL_DEATH), Collapse); });
});

// Hunting comes before the check of the time, so that whoever does the harm becomes the enemy even
// when it is too soon to flinch again. A flinch breaks off a swing.
const Function Pain("SentinelPain", [] {
    Hunt(other);
    ReturnIf(now < self[calm_time]);
    self[calm_time] = now + FLINCH_SECONDS;
    PlaySound(self, Channel::Voice, SOUND_SENTINEL_PAIN);
    Flinch();
});

const Function Death("SentinelDeath", [] {
    // The server's count and the clients' are separate, so the message has to go with the
    // addition.
    global::killed_monsters += 1;
    MsgByte(Destination::Reliable, svc_killedmonster);
    PlaySound(self, Channel::Voice, SOUND_SENTINEL_DEATH);
    TempEffect(TE_SPIKEHIT, EyeOf(self));
    FireTargets(other);
    Collapse();
});

const Function Wake("SentinelWake", [] { Hunt(other); });

const Function Begin("SentinelBegin", [] {
    Discard(DropToGround());
    Stand();
});

void SpawnSentinel() {
    // Comes before the monster is counted, so that the total holds only those that can be killed.
    If(global::deathmatch || ReadCvar("nomonsters"), [] {
        FreeEntity(self);
        Return();
    });
    PrecacheSounds(
        {SOUND_SENTINEL_SIGHT, SOUND_SENTINEL_ATTACK, SOUND_SENTINEL_PAIN, SOUND_SENTINEL_DEATH, SOUND_THUD});
    global::total_monsters += 1;
    self[health] = HEALTH;
    self[flags] = FLAG_MONSTER;
    self[solid] = Solid::SlideBox;
    self[move_type] = MoveType::Step;
    self[takes_damage] = TakesDamage::Aim;
    self[view_offset] = UP * EYE_HEIGHT;
    self[yaw_turn_speed] = TURN_PER_FRAME;
    self[on_pain] = Pain;
    self[on_death] = Death;
    self[use] = Wake;
    TakeModel(MODEL_SENTINEL);
    SetBounds(self, BODY_MINS, BODY_MAXS);
    // Put off until a first think, since the floor beneath may be a brush entity that the map has
    // yet to spawn.
    ThinkAfter(0, Begin);
}

} // namespace

void DefineSentinel(Program& program) {
    program.Define("monster_sentinel", SpawnSentinel);
}

} // namespace sample::logic
