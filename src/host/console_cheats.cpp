// The cheats of the local console, which need a local server and do nothing in deathmatch.
#include "host/commands.h"

#include "core/console.h"
#include "core/cvar.h"
#include "server/progs/edict.h"
#include "server/progs/globals.h"
#include "server/server.h"

namespace {

cvar telecheat_x{"telecheat_x", "0"}, telecheat_y{"telecheat_y", "0"}, telecheat_z{"telecheat_z", "0"};

// The names of players whom `cheatme` does not help.
cvar cheatme_killed{"cheatme_killed", ""}, cheatme_weakened{"cheatme_weakened", ""};

constexpr float KILLED_HEALTH = -300, JUMP_SPEED = 500;

// The player whom the game logic last ran for. When that was some other entity, it is the first player.
EdictFields* Cheater() {
    if (!sv_state.active || progs_globals.deathmatch != 0)
        return nullptr;
    for (int number = 1; number <= sv_persist.max_clients; number++)
        if (progs_globals.self_entity == sv_edicts[number])
            return &sv_edicts[number].fields;
    return &sv_edicts[1].fields;
}

bool IsNamedBy(const EdictFields& player, const cvar& name) {
    return !player.net_name.empty() && player.net_name == name.text;
}

} // namespace

void Host_RegisterCheatVariables() {
    Cvar_RegisterVariables({&telecheat_x, &telecheat_y, &telecheat_z, &cheatme_killed, &cheatme_weakened});
}

void Host_CheatmeCommand() {
    EdictFields* player = Cheater();
    if (!player)
        return;
    Con_Write("Cheater! %s\n", player->net_name.c_str());
    if (IsNamedBy(*player, cheatme_killed))
        player->health = KILLED_HEALTH;
    else if (IsNamedBy(*player, cheatme_weakened))
        player->health = 1;
    else
        player->health += 1;
}

void Host_CheatJumpCommand() {
    if (EdictFields* player = Cheater()) {
        Con_Write("Cheater! %s\n", player->net_name.c_str());
        player->velocity.z = JUMP_SPEED;
    }
}

void Host_TelecheatCommand() {
    EdictFields* player = Cheater();
    if (!player)
        return;
    Vec3& origin = player->origin;
    if (telecheat_x.IsOn() || telecheat_y.IsOn() || telecheat_z.IsOn()) {
        origin = {telecheat_x.value, telecheat_y.value, telecheat_z.value};
        return Con_Write("[%s] Teleported! %f %f %f\n", player->net_name.c_str(), origin.x, origin.y, origin.z);
    }
    Con_Write("[%s] Drop teleport landing!\n", player->net_name.c_str());
    telecheat_x.value = origin.x;
    telecheat_y.value = origin.y;
    telecheat_z.value = origin.z;
}

void Host_TeleclearCommand() {
    if (Cheater())
        for (const cvar* coordinate : {&telecheat_x, &telecheat_y, &telecheat_z})
            Cvar_SetNumber(coordinate->name, 0);
}
