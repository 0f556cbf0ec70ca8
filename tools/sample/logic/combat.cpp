// Damage: who takes it, what armour keeps off, and what it looks like.
#include "sample/logic/combat.h"

namespace sample::logic {
namespace {

constexpr float ARMOR_SHARE = 0.6f;
constexpr float KNOCKBACK = 7; // units a second for each point of damage
constexpr int BLOOD_COLOR = 73;
constexpr int BLOOD_DROPS = 3; // few, since each sheds another in every frame
constexpr float BLOOD_SCATTER = 4, BLOOD_LEAP = 4;
constexpr Vec3 BODY_SIZE = BODY_MAXS - BODY_MINS;
constexpr float FLASH_DISTANCE = 24; // ahead of the arrival, who would not see it from within

// A player is no teammate of himself, so what he does to himself still hurts in a team game.
Float AreTeammates(const Entity& a, const Entity& b) {
    return a != b && IsPlayer(a) && IsPlayer(b) && a[team] == b[team] && ReadCvar("teamplay");
}

} // namespace

// The fields are set before `on_death` runs, so the callback can read `last_harm` and has the last
// word on `solid`. With `takes_damage` off, a further Damage returns at once.
const decltype(Kill) Kill("Kill", [](Entity victim, Entity attacker, String harm) {
    victim[last_harm] = harm;
    victim[health] = 0;
    victim[takes_damage] = TakesDamage::No;
    victim[solid] = Solid::Not;
    RunAs(victim[on_death], victim, attacker);
});

const decltype(Damage) Damage("Damage", [](Entity victim, Entity inflictor, Entity attacker, Float amount,
                                           String harm) {
    ReturnIf(!victim[takes_damage]);
    // Comes before the test for god mode and teammates, who are thus pushed though they lose
    // nothing. The push ignores rounding and armour: 10 points add 70 units a second.
    If(inflictor && victim[move_type] == MoveType::Walk,
       [&] { victim[velocity] += UnitVector(victim[origin] - CenterOf(inflictor)) * (amount * KNOCKBACK); });
    ReturnIf((victim[flags] & FLAG_GOD_MODE) || AreTeammates(victim, attacker));

    // Rounding keeps whole health and armour whole. A hit of 24.3 becomes 25, of which armour may
    // take 15; with 10 armour left it takes 10, and health loses 15.
    amount = RoundUp(amount);
    const Float absorbed = Local(RoundDown(amount * ARMOR_SHARE));
    absorbed = Smaller(absorbed, victim[armor]);
    amount -= absorbed;
    victim[armor] -= absorbed;
    victim[health] -= amount;
    If(IsPlayer(victim), [&] {
        victim[damage_taken] += amount;
        victim[damage_saved] += absorbed;
        victim[damage_inflictor] = inflictor;
    });
    If(victim[health] > 0, [&] { RunAs(victim[on_pain], victim, attacker); }).Else([&] {
        Kill(victim, attacker, harm);
    });
});

const decltype(ShowHit) ShowHit("ShowHit", [](Entity struck, Vector point, Vector direction) {
    If(struck[takes_damage], [&] {
        // Minus the direction, so that blood leaps back against the blow.
        const Vector spurt = Local(RandomVector() * BLOOD_SCATTER + UP * BLOOD_LEAP - direction);
        SpawnParticles(point, spurt, BLOOD_COLOR, BLOOD_DROPS);
    });
    If(!IsPlayer(struck), [&] { TempEffect(TE_BULLETHIT, point); });
});

// Two bodies overlap when their origins are less than 32 apart in x and y and 56 in z. The radius,
// 72 + 32 = 104, only gathers candidates; each is taken to have a body's size.
const decltype(OccupantAt) OccupantAt("OccupantAt", [](Entity mover, Vector point) {
    ForEachWithin(point, Length(BODY_SIZE) + BODY_MAXS.z, [&](Entity found) {
        const Vector apart = Local(found[origin] - point);
        If(found != mover && found[takes_damage] && AbsoluteValue(apart.X()) < BODY_SIZE.x &&
               AbsoluteValue(apart.Y()) < BODY_SIZE.y && AbsoluteValue(apart.Z()) < BODY_SIZE.z,
           [&] { Return(found); });
    });
    return world;
});

const decltype(Materialize) Materialize("Materialize", [](Entity mover, Vector point, Float yaw) {
    const Entity occupant = Local(OccupantAt(mover, point));
    // Searches again after each death, since several may stand there. It ends because Kill turns
    // off `takes_damage`, which OccupantAt asks for; an `on_death` must not turn it on again.
    While(occupant, [&] {
        Kill(occupant, mover, "was displaced");
        occupant = OccupantAt(mover, point);
    });
    PlaceEntity(mover, point);
    ClearBits(mover[flags], FLAG_ON_GROUND);
    mover[angles] = {0, yaw, 0};
    mover[fix_angle] = true;
    // Sets the global `forward_vector` by which the flash is placed.
    AnglesToVectors(mover[angles]);
    TempEffect(TE_TELEPORTBURST, point + global::forward_vector * FLASH_DISTANCE);
    PlaySound(mover, Channel::Any, SOUND_TELEPORT);
});

} // namespace sample::logic
