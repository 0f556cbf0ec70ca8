// The cheats that act on a player's entity: god, notarget, fly, noclip and give.
#include "host/commands.h"

#include "core/args.h"
#include "core/command.h"
#include "server/clients.h"
#include "server/progs/progs.h"
#include "world/client_state.h"

namespace {

// In the Tavel expansion each count on the status bar shows one of two stores, by the weapon in hand.
struct Ammo {
    // Compared with the first character of the word after `give`. No two entries share a letter,
    // so at most one is filled.
    char letter;
    // Two kinds can share this field: nails and lava nails are both shown in ammo_nails.
    float EdictFields::*shown;
    ExtraField store;
    enum { Always, WithStandardWeapon, WithAlternateWeapon } is_shown;
};

constexpr Ammo AMMO_KINDS[] = {
    {'s', &EdictFields::ammo_shells, ExtraField::AmmoShells1, Ammo::Always},
    {'n', &EdictFields::ammo_nails, ExtraField::AmmoNails1, Ammo::WithStandardWeapon},
    {'l', &EdictFields::ammo_nails, ExtraField::AmmoLavaNails, Ammo::WithAlternateWeapon},
    {'r', &EdictFields::ammo_rockets, ExtraField::AmmoRockets1, Ammo::WithStandardWeapon},
    {'m', &EdictFields::ammo_rockets, ExtraField::AmmoMultiRockets, Ammo::WithAlternateWeapon},
    {'c', &EdictFields::ammo_cells, ExtraField::AmmoCells1, Ammo::WithStandardWeapon},
    {'p', &EdictFields::ammo_cells, ExtraField::AmmoPlasma, Ammo::WithAlternateWeapon},
};
constexpr float LAST_STANDARD_WEAPON = 64;

// The item bits of the Cindrath expansion's weapons, by the start of the word that names them.
constexpr std::pair<std::string_view, int> CINDRATH_WEAPONS[] = {
    {"6a", 0x10000}, {"6", 0x10}, {"9", 0x800000}, {"0", 0x80}};

bool MayCheat() {
    // When Host_ForwardIfLocal returns true, the cheat is not carried out here and the deathmatch
    // rule is not looked at.
    return !Host_ForwardIfLocal() && progs_globals.deathmatch == 0;
}

void Report(const char* what, bool on) {
    SV_PrintToClient("%s %s\n", what, on ? "ON" : "OFF");
}

void ToggleFlag(const char* what, EntityFlag flag) {
    FloatBits& flags = current_player->fields.flags;
    // Toggled before it is read back, so the report gives the new state.
    flags.Toggle(flag);
    Report(what, flags.Has(flag));
}

// Returns whether the player has that movement type now.
bool ToggleMoveType(const char* what, MoveType type) {
    const bool on = current_player->fields.move_type != type;
    // Switching off leads to Walk, whatever the type was before. Asking for flymode during noclip
    // switches straight to Fly.
    current_player->fields.move_type = on ? type : MoveType::Walk;
    Report(what, on);
    return on;
}

int WeaponItem(std::string_view word) {
    // The first match wins, so "6a" has to stand before "6", which is a prefix of it.
    for (const auto& [start, item] : CINDRATH_WEAPONS) {
        if (com_expansion_cindrath && word.starts_with(start))
            return item;
    }
    // The word must not be empty. The digit 2 gives bit 0, so '2' is 1, '5' is 8 and '8' is 64,
    // while '0' and '1' give no item.
    return word[0] >= '2' ? 1 << (word[0] - '2') : 0;
}

void GiveAmmo(edict& player, const Ammo& ammo, float count) {
    if (com_expansion_tavel)
        ED_SetExtra(player, ammo.store, count);
    // In Tavel, lava nails given with a standard weapon in hand go only to their store; with an
    // alternate weapon the shown count changes too. Without Tavel alternate is false, so 'l', 'm'
    // and 'p' change nothing.
    const bool alternate = com_expansion_tavel && player.fields.weapon > LAST_STANDARD_WEAPON;
    if (ammo.is_shown == Ammo::Always || alternate == (ammo.is_shown == Ammo::WithAlternateWeapon))
        player.fields.*ammo.shown = count;
}

} // namespace

void Host_GodCommand() {
    if (MayCheat())
        ToggleFlag("godmode", FLAG_GOD_MODE);
}

void Host_NotargetCommand() {
    if (MayCheat())
        ToggleFlag("notarget", FLAG_NO_TARGET);
}

void Host_FlyCommand() {
    if (MayCheat())
        ToggleMoveType("flymode", MoveType::Fly);
}

void Host_NoclipCommand() {
    // Keeps its value when the cheat is refused.
    if (MayCheat())
        host_noclip_on = ToggleMoveType("noclip", MoveType::Noclip);
}

void Host_GiveCommand() {
    if (!MayCheat() || Cmd_Arg(1).empty())
        return;
    const std::string& what = Cmd_Arg(1);
    const auto count = static_cast<float>(Com_DecimalInt(Cmd_Arg(2)));
    // A digit gives a weapon and leaves the count unused, so `give 7` is enough. The letters take
    // the count as the new amount, not as an addition, and an unknown letter changes nothing.
    if (Com_IsDigit(what[0]))
        current_player->fields.items.Set(WeaponItem(what));
    if (what[0] == 'h')
        current_player->fields.health = count;
    for (const Ammo& ammo : AMMO_KINDS) {
        if (ammo.letter == what[0])
            GiveAmmo(*current_player, ammo, count);
    }
}
