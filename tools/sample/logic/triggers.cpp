// Unseen volumes that act on whoever enters them.
#include "sample/logic/triggers.h"

#include "sample/logic/combat.h"
#include "sample/logic/level.h"

namespace sample::logic {
namespace {

constexpr float EXIT_SPEED = 220;
constexpr float EXIT_SECONDS = 0.5f; // for which a player cannot back into the teleporter
constexpr float HINT_SECONDS = 3;

constexpr Field<String> map{"map"};

// The message that a player last stood in, and the time from which it would be shown again.
constexpr Field<Entity> last_hint{"last_hint"};
constexpr Field<Float> hint_time{"hint_time"};

// The destination is looked up at each touch, so it may come after the teleporter in the map. The
// first burst has to be sent before Materialize, while the player is still at the old place.
const Function Teleport("Teleport", [] {
    ReturnIf(!IsLivingPlayer(other));
    const Entity exit = Local(Find(world, targetname, self[target]));
    If(!exit, [] { ObjectError("a teleporter without a destination"); });
    TempEffect(TE_TELEPORTBURST, other[origin]);
    PlaySound(self, Channel::Any, SOUND_TELEPORT);
    Materialize(other, exit[origin], exit[angles].Y());
    AnglesToVectors(exit[angles]);
    other[velocity] = global::forward_vector * EXIT_SPEED;
    other[teleport_until] = now + EXIT_SECONDS;
});

// With "samelevel" set the same map is played again; otherwise the brush's "map" key names the
// next one.
const Function ExitLevel("ExitLevel", [] {
    ReturnIf(!IsLivingPlayer(other) || (global::deathmatch && ReadCvar("noexit")));
    BeginIntermission(Choose(ReadCvar("samelevel"), global::map_name, self[map]));
});

// A touch comes again and again while the player stands inside, and each one moves the time on.
// The message and the targets therefore wait until the player has been away for 3 seconds, or has
// touched another hint in between.
const Function ShowHint("ShowHint", [] {
    ReturnIf(!IsLivingPlayer(other));
    If(other[last_hint] != self || now > other[hint_time], [] {
        CenterPrintToClient(other, self[message]);
        PlaySound(other, Channel::Any, SOUND_MESSAGE);
        FireTargets(other);
    });
    other[last_hint] = self;
    other[hint_time] = now + HINT_SECONDS;
});

// Works once for the whole game, whoever finds it. The entity is freed last because its message
// and targets are still needed.
const Function FindSecret("FindSecret", [] {
    ReturnIf(!IsLivingPlayer(other));
    global::found_secrets += 1;
    MsgByte(Destination::Reliable, svc_foundsecret);
    CenterPrintToClient(other, Choose(self[message], self[message], "A hidden place!"));
    PlaySound(other, Channel::Any, SOUND_SECRET);
    FireTargets(other);
    FreeEntity(self);
});

// The brush gives it its size and is never shown.
const Function BecomeTrigger("BecomeTrigger", [](Callback action) {
    // Assigning the model gives the entity the brush's bounds. Clearing the model's name and index
    // afterwards hides it but leaves the bounds, so this order matters.
    self[solid] = Solid::Trigger;
    self[touch] = action;
    AssignModel(self, self[model]);
    self[model] = "";
    self[model_index] = 0;
});

} // namespace

void DefineTriggers(Program& program) {
    // Needs no setup: Teleport finds it by its name and reads its origin and angles.
    program.Define("info_teleport_destination", [] {});
    program.Define("trigger_teleport", [] { BecomeTrigger(Teleport); });
    program.Define("trigger_changelevel", [] { BecomeTrigger(ExitLevel); });
    program.Define("trigger_message", [] {
        PrecacheSound(SOUND_MESSAGE);
        BecomeTrigger(ShowHint);
    });
    program.Define("trigger_secret", [] {
        PrecacheSound(SOUND_SECRET);
        // Counted at spawn, so the total is complete before anyone finds a secret.
        global::total_secrets += 1;
        BecomeTrigger(FindSecret);
    });
}

} // namespace sample::logic
