// The scatter gun and the rocket launcher.
#include "sample/logic/weapons.h"

#include "sample/logic/combat.h"

namespace sample::logic {
namespace {

using global::forward_vector;

constexpr float MUZZLE_DROP = 6;    // below the eye
constexpr float WALL_CLEARANCE = 4; // effects begin this far before what was hit
constexpr float RECOIL_PITCH = -3;
constexpr float DRY_FIRE_SECONDS = 0.4f;

constexpr int PELLETS = 7;
constexpr float PELLET_DAMAGE = 5;
constexpr float PELLET_SPREAD = 0.045f;
constexpr float PELLET_RANGE = 2400;

constexpr float ROCKET_SPEED = 900;
constexpr float ROCKET_SECONDS = 6;
constexpr float BLAST_DAMAGE = 105;
constexpr float BLAST_RADIUS = 150;
constexpr float OWN_BLAST_SHARE = 0.5f;

// Fires seven separate traces, each with its own hit and damage, for 35 at most. The aim is kept
// in a local, so that a change to the global during the loop cannot turn the later pellets.
const Function FireScatterGun("FireScatterGun", [] {
    const Vector aim = Local(forward_vector);
    For(0, PELLETS, [&](Float) {
        const Vector direction = Local(aim + RandomVector() * PELLET_SPREAD);
        TraceSegment(EyeOf(self), EyeOf(self) + direction * PELLET_RANGE, SweepType::Normal, self);
        If(global::trace_completed_fraction < 1, [&] {
            const Entity struck = Local(global::trace_entity);
            ShowHit(struck, global::trace_end_pos - direction * WALL_CLEARANCE, direction);
            Damage(struck, self, self, PELLET_DAMAGE, "was peppered");
        });
    });
});

// What the rocket strikes takes the whole blast, and everything else in sight less with distance.
const Function Explode("Explode", [] {
    // Steps back along the flight path. A center right at the struck surface could have its lines
    // of sight blocked by that surface.
    const Vector center = Local(self[origin] - UnitVector(self[velocity]) * WALL_CLEARANCE);
    ForEachWithin(center, BLAST_RADIUS, [&](Entity found) {
        If(found[takes_damage] && InSight(center, CenterOf(found)), [&] {
            // Falls evenly to nothing at the radius: someone 75 units away takes half, 52.5, and
            // the rocket's owner at that distance half again, 26.25. A direct hit counts as 1 at
            // whatever distance its center lies.
            const Float share =
                Local(Choose(found == other, 1, 1 - VectorLength(CenterOf(found) - center) / BLAST_RADIUS));
            If(found == self[owner], [&] { share *= OWN_BLAST_SHARE; });
            Damage(found, self, self[owner], share * BLAST_DAMAGE, "was blown apart");
        });
    });
    TempEffect(TE_BLAST, center);
    FreeEntity(self);
});

// The owner is set both to credit the harm and because the engine lets a missile pass through its
// owner, near whose eye it starts. If it strikes nothing in 6 seconds, it goes without a blast.
const Function FireLauncher("FireLauncher", [] {
    const Entity rocket = Local(NewEntity());
    rocket[classname] = "rocket";
    rocket[owner] = self;
    rocket[move_type] = MoveType::FlyMissile;
    rocket[solid] = Solid::Box;
    rocket[velocity] = forward_vector * ROCKET_SPEED;
    rocket[angles] = VectorAngles(forward_vector);
    rocket[touch] = Explode;
    rocket[think] = RemoveSelf;
    rocket[next_think] = now + ROCKET_SECONDS;
    AssignModel(rocket, MODEL_ROCKET);
    // Empty bounds make the rocket a point, so it passes wherever a line would.
    SetBounds(rocket, {}, {});
    PlaceEntity(rocket, EyeOf(self) - UP * MUZZLE_DROP);
});

// The order of the rows matters in two places: ObeyImpulse steps through them in turn, and DryFire
// prefers later ones.
struct Weapon {
    int impulse;
    ItemBit bit;
    Field<Float> ammo;
    ItemBit ammo_icon;
    float reload_seconds;
    const char* view_model;
    const char* sound;
    const Function<>& fire; // along `forward_vector`
};

const Weapon WEAPONS[] = {
    {1, ITEM_SCATTER_GUN, ammo_shells, ITEM_SHELLS_ICON, 0.6f, MODEL_VIEW_SCATTER, SOUND_SCATTER_FIRE, FireScatterGun},
    {2, ITEM_LAUNCHER, ammo_rockets, ITEM_ROCKETS_ICON, 0.9f, MODEL_VIEW_LAUNCHER, SOUND_LAUNCHER_FIRE, FireLauncher},
};

// What the key menu's "change weapon" sends.
constexpr int NEXT_WEAPON_IMPULSE = 10;

// The first loop turns "next" into the impulse of the following row, wrapping from the last to the
// first. The second takes up the weapon if the player owns it; if not, the current one stays.
const Function ObeyImpulse("ObeyImpulse", [] {
    for (size_t i = 0; i < std::size(WEAPONS); i++)
        If(self[impulse] == NEXT_WEAPON_IMPULSE && self[weapon] == WEAPONS[i].bit,
           [&] { self[impulse] = WEAPONS[(i + 1) % std::size(WEAPONS)].impulse; });
    for (const Weapon& kind : WEAPONS)
        If(self[impulse] == kind.impulse && (self[items] & kind.bit), [&] { self[weapon] = kind.bit; });
    // Cleared even when nothing matched, so that one key press is obeyed once.
    self[impulse] = 0;
});

// Clicks, and takes up a weapon that still has ammunition.
const Function DryFire("DryFire", [] {
    PlaySound(self, Channel::Weapon, SOUND_NO_AMMO);
    self[ready_time] = now + DRY_FIRE_SECONDS;
    // Each match overwrites the one before, so with both weapons loaded the launcher is taken.
    // With neither loaded, the weapon in hand stays.
    for (const Weapon& kind : WEAPONS)
        If((self[items] & kind.bit) && self[kind.ammo] >= 1, [&] { self[weapon] = kind.bit; });
});

// The caller has to make sure that there is ammunition, as one is taken without a check.
void Shoot(const Weapon& kind) {
    self[kind.ammo] -= 1;
    self[ready_time] = now + kind.reload_seconds;
    self[weapon_frame] = WEAPON_FIRE.first;
    self[punch_angle].X() = RECOIL_PITCH;
    self[effects] |= EF_MUZZLE;
    PlaySound(self, Channel::Weapon, kind.sound);
    // Has to be done right before firing, since both weapons shoot along the global that this
    // sets.
    AnglesToVectors(self[view_angle]);
    kind.fire();
}

} // namespace

void PrecacheWeapons() {
    for (const Weapon& kind : WEAPONS) {
        PrecacheModel(kind.view_model);
        PrecacheSound(kind.sound);
    }
    PrecacheModel(MODEL_ROCKET);
    PrecacheSound(SOUND_NO_AMMO);
}

// Returns true only when a shot was fired, which PostThink takes as the sign to begin the attack
// animation. While the weapon reloads, the impulse is left untouched, so a change asked for in
// that time happens afterwards.
const Function<Float()> HandleWeapon("HandleWeapon", [] {
    If(now < self[ready_time], [] { Return(false); });
    If(self[impulse], [] { ObeyImpulse(); });
    If(!self[button_attack], [] { Return(false); });
    for (const Weapon& kind : WEAPONS) {
        If(self[weapon] == kind.bit && self[kind.ammo] >= 1, [&] {
            Shoot(kind);
            // Leaves the whole function, not just the block, so one call fires one weapon at most
            // and DryFire is reached only when nothing could shoot.
            Return(true);
        });
    }
    DryFire();
    return false;
});

const Function<> ShowEquipment("ShowEquipment", [] {
    // The icons share a field with the weapons owned. They are cleared first and set again below;
    // otherwise the icon of the previous weapon would stay lit.
    ClearBits(self[items], ITEM_SHELLS_ICON | ITEM_ROCKETS_ICON | ITEM_ARMOR_ICON);
    If(self[armor] > 0, [] { self[items] |= ITEM_ARMOR_ICON; });
    for (const Weapon& kind : WEAPONS) {
        If(self[weapon] == kind.bit, [&] {
            self[weapon_model] = kind.view_model;
            self[current_ammo] = self[kind.ammo];
            self[items] |= kind.ammo_icon;
        });
    }
});

// Frame 0 means at rest, which is why the firing animation must not begin at 0. Shoot sets its
// first frame, and after the last one the weapon returns to 0.
const Function<> AnimateWeapon("AnimateWeapon", [] {
    ReturnIf(!self[weapon_frame]);
    self[weapon_frame] = Choose(self[weapon_frame] + 1 < WEAPON_FIRE.End(), self[weapon_frame] + 1, 0);
});

} // namespace sample::logic
