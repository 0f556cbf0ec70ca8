// The vocabulary that all of the sample's logic shares.
#include "sample/logic/common.h"

namespace sample::logic {
namespace {

// `end` is one past the last frame. For the player's run, {0, 6}, frame 4 gives 5, frame 5 gives
// 0, and frame 12, from another animation, gives 0 too.
const Function NextFrame("NextFrame", [](Float first, Float end) {
    const Float next = Local(self[frame] + 1);
    return Choose(next >= first && next < end, next, first);
});

} // namespace

void PlaySound(const Entity& source, Channel channel, const String& sound) {
    EntitySound(source, channel, sound, 1, DEFAULT_SOUND_ATTENUATION);
}

void PrecacheSounds(std::initializer_list<const char*> names) {
    for (const char* name : names)
        PrecacheSound(name);
}

void TakeModel(const String& name) {
    PrecacheModel(name);
    AssignModel(self, name);
}

// An entity has one `think`, so this replaces whatever `self` had planned.
void ThinkAfter(const Float& seconds, const Callback& then) {
    self[next_think] = now + seconds;
    self[think] = then;
}

// Subtracts only those bits that are set, so clearing twice does no harm: 513 without 512 is 1,
// and stays 1.
void ClearBits(const Float& word, const Float& bits) {
    word -= word & bits;
}

Float Smaller(const Float& a, const Float& b) {
    return Choose(a < b, a, b);
}

Float Larger(const Float& a, const Float& b) {
    return Choose(a > b, a, b);
}

Float IsPlayer(const Entity& entity) {
    return entity[flags] & FLAG_CLIENT;
}

Float IsLivingPlayer(const Entity& entity) {
    return IsPlayer(entity) && entity[health] > 0;
}

Float IsMultiplayer() {
    return global::deathmatch || global::coop;
}

Vector EyeOf(const Entity& entity) {
    return entity[origin] + entity[view_offset];
}

Vector CenterOf(const Entity& entity) {
    return (entity[abs_min] + entity[abs_max]) * 0.5;
}

Float NextFrameOf(Animation animation) {
    return NextFrame(animation.first, animation.End());
}

// `block` is called once, while the program is built; the statements it puts down form the loop's
// body and run for each entity found.
void ForEachWith(Field<String> key, const String& text, const std::function<void(Entity)>& block) {
    const Entity found = Local(Find(world, key, text));
    While(found, [&] {
        block(found);
        found = Find(found, key, text);
    });
}

// The engine links what it finds through `chain`, which each such search writes anew, so `block`
// must not start another search by radius.
void ForEachWithin(const Vector& center, const Float& radius, const std::function<void(Entity)>& block) {
    const Entity found = Local(EntitiesInRadius(center, radius));
    While(found, [&] {
        block(found);
        found = found[chain];
    });
}

const Function<> RemoveSelf("RemoveSelf", [] { FreeEntity(self); });

const Function<void(Callback, Entity, Entity)> RunAs("RunAs", [](Callback callback, Entity actor, Entity partner) {
    ReturnIf(!callback);
    // The old values are held in locals, so that the caller goes on with its own `self` and
    // `other` after the callback.
    const Entity old_self = Local(self);
    const Entity old_other = Local(other);
    self = actor;
    other = partner;
    callback();
    self = old_self;
    other = old_other;
});

const Function<void(Entity)> FireTargets("FireTargets", [](Entity activator) {
    ReturnIf(!self[target]);
    ForEachWith(targetname, self[target], [&](Entity found) { RunAs(found[use], found, activator); });
});

// A trace passes whatever the entity that it ignores owns, and the world owns every door: so it ignores `self`.
const Function<Float(Vector, Vector)> InSight("InSight", [](Vector from, Vector to) {
    TraceSegment(from, to, SweepType::NoMonsters, self);
    // The fraction falls short of 1 when a wall stops the trace; bodies do not stop it.
    return global::trace_completed_fraction == 1;
});

} // namespace sample::logic
