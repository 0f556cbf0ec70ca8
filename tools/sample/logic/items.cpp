// Things to pick up.
#include "sample/logic/items.h"

#include "sample/logic/player.h"
#include "sample/logic/weapons.h"

namespace sample::logic {
namespace {

// As tall as a body, because every map has a hull of that size to drop the item through.
constexpr Vec3 ITEM_MINS = {-16, -16, 0};
constexpr Vec3 ITEM_MAXS = {16, 16, 56};

constexpr float RETURN_SECONDS = 20;
constexpr float MAX_ARMOR = 100;
constexpr float MAX_SHELLS = 80;
constexpr float MAX_ROCKETS = 30;

// The model of an item that has been taken and will come back.
constexpr Field<String> hidden_model{"hidden_model"};

struct Item {
    const char* class_name;
    const char* model;
    const char* sound;
    const char* description;
    Field<Float> supply;
    float amount, limit;
    int weapon_bit = 0;
};

constexpr Item ITEMS[] = {
    {"item_health", MODEL_HEALTH, SOUND_HEALTH, "a healing draught", health, 25, FULL_HEALTH},
    {"item_armor", MODEL_ARMOR, SOUND_ARMOR, "brass armour", armor, MAX_ARMOR, MAX_ARMOR},
    {"item_shells", MODEL_SHELLS, SOUND_AMMO, "shells", ammo_shells, 12, MAX_SHELLS},
    {"item_rockets", MODEL_ROCKETS, SOUND_AMMO, "rockets", ammo_rockets, 5, MAX_ROCKETS},
    {"weapon_launcher", MODEL_LAUNCHER, SOUND_WEAPON, "the rocket launcher", ammo_rockets, 5, MAX_ROCKETS,
     ITEM_LAUNCHER},
};

const Function Reappear("Reappear", [] {
    self[model] = self[hidden_model];
    self[solid] = Solid::Trigger;
    PlaceEntity(self, self[origin]);
    PlaySound(self, Channel::Any, SOUND_RESPAWN);
});

const Function Consume("Consume", [](String sound, String description) {
    PlaySound(other, Channel::Pickup, sound);
    PrintToClient(other, "You take ", description, "\n");
    StuffToClient(other, "bf\n");
    FireTargets(other);
    If(!IsMultiplayer(), [] { FreeEntity(self); }).Else([] {
        self[hidden_model] = self[model];
        self[model] = "";
        self[solid] = Solid::Not;
        ThinkAfter(RETURN_SECONDS, Reappear);
    });
});

const Function Settle("Settle", [] { Discard(DropToGround()); });

// An item that would give nothing is left lying.
void TouchItem(const Item& item) {
    ReturnIf(!IsLivingPlayer(other));
    const auto leave_when_full = [&] { ReturnIf(other[item.supply] >= item.limit); };
    if (item.weapon_bit) {
        If(other[items] & item.weapon_bit, leave_when_full).Else([&] {
            other[items] |= item.weapon_bit;
            other[weapon] = item.weapon_bit;
        });
    } else {
        leave_when_full();
    }
    other[item.supply] = Smaller(other[item.supply] + item.amount, item.limit);
    Consume(item.sound, item.description);
}

// It drops a moment later, when whatever it stands on has been spawned.
void SpawnItem(const Item& item) {
    PrecacheSounds({item.sound, SOUND_RESPAWN});
    self[flags] = FLAG_ITEM;
    self[solid] = Solid::Trigger;
    self[move_type] = MoveType::Toss;
    self[touch] = Function(std::string("touch_") + item.class_name, [&] { TouchItem(item); });
    TakeModel(item.model);
    SetBounds(self, ITEM_MINS, ITEM_MAXS);
    ThinkAfter(0, Settle);
}

} // namespace

void DefineItems(Program& program) {
    for (const Item& item : ITEMS)
        program.Define(item.class_name, [&] { SpawnItem(item); });
}

} // namespace sample::logic
