// The vocabulary that all of the sample's logic shares. A `Function` is called when the game runs; a plain C++
// function runs while the program is built, and puts its statements wherever it is used.
#pragma once

#include "formats/program/constants.h"
#include "formats/program/program.h"
#include "sample/catalog.h"

namespace sample::logic {

using namespace formats::progs;
using namespace formats::progs::builtin;
using namespace formats::progs::field;

inline const Float now = global::time;

constexpr float FRAME_SECONDS = 0.1f; // how long one frame of an animation is shown
constexpr Vec3 UP = {0, 0, 1};

// The box of a player and of a sentinel.
constexpr Vec3 BODY_MINS = {-16, -16, -24};
constexpr Vec3 BODY_MAXS = {16, 16, 32};

// Names the entities, by their `targetname`, that this one sets off.
constexpr Field<String> target{"target"};
constexpr Field<Float> speed{"speed"};

// A sound cuts off the one before it on the same entity and channel, unless that channel is Any.
enum class Channel { Any, Voice, Weapon, Pickup, Body };

void PlaySound(const Entity& source, Channel channel, const String& sound);
void PrecacheSounds(std::initializer_list<const char*> names);

// Precaches the model too, so it belongs in a spawn function.
void TakeModel(const String& name);

void ThinkAfter(const Float& seconds, const Callback& then);
void ClearBits(const Float& word, const Float& bits);

Float Smaller(const Float& a, const Float& b);
Float Larger(const Float& a, const Float& b);
Float IsPlayer(const Entity& entity);
Float IsLivingPlayer(const Entity& entity);
Float IsMultiplayer();
Vector EyeOf(const Entity& entity);
Vector CenterOf(const Entity& entity);

// The frame after the one that `self` shows, going round within an animation; its first frame when coming from another.
Float NextFrameOf(Animation animation);

void ForEachWith(Field<String> key, const String& text, const std::function<void(Entity)>& block);
void ForEachWithin(const Vector& center, const Float& radius, const std::function<void(Entity)>& block);

extern const Function<> RemoveSelf;

// Runs a callback, when there is one, with `self` and `other` set for its length.
extern const Function<void(Callback, Entity, Entity)> RunAs;

// Runs `use` of everything that `self` targets, with the given entity as `other`.
extern const Function<void(Entity)> FireTargets;

// Whether no wall stands between two points.
extern const Function<Float(Vector, Vector)> InSight;

} // namespace sample::logic
