// Jumps, falls, and water and lava.
#include "sample/logic/movement.h"

#include "sample/logic/combat.h"

namespace sample::logic {
namespace {

// Values of `water_level`.
enum Depth { FEET = 1, WAIST, HEAD };

constexpr float JUMP_SPEED = 275;
constexpr float SWIM_UP_SPEED = 110;

// A bank can be climbed when something stops a probe of 26 units at the height of the origin while
// the same probe 44 units higher runs free.
constexpr float BANK_REACH = 26;
constexpr float BANK_HEIGHT = 44; // above the swimmer's origin
constexpr float CLIMB_UP_SPEED = 250;
constexpr float CLIMB_FORWARD_SPEED = 80;
constexpr float CLIMB_SECONDS = 1;

constexpr float LOUD_FALL_SPEED = 320;
constexpr float HARMFUL_FALL_SPEED = 680;
constexpr float FALL_DAMAGE = 10;

constexpr float BREATH_SECONDS = 14;
constexpr float CHOKE_SECONDS = 1;
constexpr float CHOKE_DAMAGE = 10;
constexpr float BURN_SECONDS = 0.3f;
constexpr float BURN_DAMAGE = 7; // for each level of depth

constexpr Field<Float> jump_spent{"jump_spent"}; // the button has to be let go before the next jump
// Downward speed as the last AfterMove left it, positive while falling.
constexpr Field<Float> fall_speed{"fall_speed"};
constexpr Field<Float> choke_time{"choke_time"};
constexpr Field<Float> burn_time{"burn_time"};

Float IsOnGround() {
    return self[flags] & FLAG_ON_GROUND;
}

// In water up to the waist or deeper, the button lifts the swimmer at 110 or more for as long as
// it is held, and a faster rise is kept. On the ground it gives one jump, added to whatever
// vertical speed there is.
const Function Jump("Jump", [] {
    If(self[water_level] >= WAIST, [] {
        self[velocity].Z() = Larger(self[velocity].Z(), SWIM_UP_SPEED);
    }).ElseIf(IsOnGround() && !self[jump_spent], [] {
        self[jump_spent] = true;
        self[velocity].Z() += JUMP_SPEED;
        ClearBits(self[flags], FLAG_ON_GROUND);
        PlaySound(self, Channel::Body, SOUND_JUMP);
    });
});

// Lifts a swimmer who faces a low bank; the engine holds the motion until the feet are out of the water.
const Function ClimbOut("ClimbOut", [] {
    // Only the yaw is used, so that looking up or down does not tilt the probes.
    AnglesToVectors({0, self[view_angle].Y(), 0});
    const Vector ahead = Local(self[origin] + global::forward_vector * BANK_REACH);
    ReturnIf(InSight(self[origin], ahead) || !InSight(self[origin] + UP * BANK_HEIGHT, ahead + UP * BANK_HEIGHT));
    self[flags] |= FLAG_WATER_JUMP;
    self[teleport_until] = now + CLIMB_SECONDS;
    self[move_direction] = global::forward_vector * CLIMB_FORWARD_SPEED;
    self[velocity].Z() = CLIMB_UP_SPEED;
});

const Function FeelLanding("FeelLanding", [] {
    // The move has already stopped the fall by now, so the speed comes from the frame before. That
    // is why it is stored after this test and not ahead of it. A landing at 500 is only heard; one
    // at 700 also costs 10 health.
    If(IsOnGround() && self[fall_speed] > LOUD_FALL_SPEED && !self[water_level], [] {
        PlaySound(self, Channel::Body, SOUND_LAND);
        If(self[fall_speed] > HARMFUL_FALL_SPEED, [] { Damage(self, world, world, FALL_DAMAGE, "fell too far"); });
    });
    self[fall_speed] = -self[velocity].Z();
});

const Function FeelLiquid("FeelLiquid", [] {
    If(self[water_level] < FEET, [] {
        ClearBits(self[flags], FLAG_IN_WATER);
    }).ElseIf(!(self[flags] & FLAG_IN_WATER), [] {
        self[flags] |= FLAG_IN_WATER;
        PlaySound(self, Channel::Body, SOUND_SPLASH);
    });
    // While the head is out, the deadline keeps moving 14 seconds ahead. Once it is under, the
    // deadline stands still, and after it passes each further second costs 10 health.
    If(self[water_level] < HEAD, [] { self[choke_time] = now + BREATH_SECONDS; }).ElseIf(now > self[choke_time], [] {
        self[choke_time] = now + CHOKE_SECONDS;
        Damage(self, world, world, CHOKE_DAMAGE, "drowned");
    });
    // Lava up to the feet takes 7 health every 0.3 seconds, and over the head 3 * 7 = 21.
    If(self[water_type] == CONTENTS_LAVA && now > self[burn_time], [] {
        self[burn_time] = now + BURN_SECONDS;
        PlaySound(self, Channel::Body, SOUND_BURN);
        Damage(self, world, world, self[water_level] * BURN_DAMAGE, "melted in lava");
    });
});

} // namespace

void PrecacheMovement() {
    PrecacheSounds({SOUND_JUMP, SOUND_LAND, SOUND_SPLASH, SOUND_BURN});
}

// Clears what the last life left behind: an old fall speed would otherwise count at the first
// landing, and an old choke time could hurt a player who appears under water.
void ResetMovement() {
    self[move_type] = MoveType::Walk;
    self[velocity] = {};
    self[water_level] = 0;
    self[water_type] = CONTENTS_EMPTY;
    self[fall_speed] = 0;
    self[choke_time] = now + BREATH_SECONDS;
}

// Runs ahead of the engine's move, so that the speeds set here take effect in it. Letting go of
// the button is what arms the next jump.
const Function<> BeforeMove("BeforeMove", [] {
    If(self[button_jump], [] { Jump(); }).Else([] { self[jump_spent] = false; });
    If(self[water_level] == WAIST && !(self[flags] & FLAG_WATER_JUMP), [] { ClimbOut(); });
});

const Function<> AfterMove("AfterMove", [] {
    FeelLanding();
    FeelLiquid();
});

} // namespace sample::logic
