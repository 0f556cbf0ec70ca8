// The server's set-up and its tick.
#include "server/server.h"

#include "core/args.h"
#include "core/error.h"
#include "core/memory/hunk.h"
#include "server/client_input.h"
#include "server/clients.h"
#include "server/cvars.h"
#include "server/events.h"
#include "server/hooks.h"
#include "server/physics.h"
#include "server/progs/progs.h"
#include "server/transmit.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

// Settles how many clients the server takes, registers its cvars, keeps the precached names and
// runs the tick. Host_SetupClientSlots reads the command line once and leaves the result in
// sv_persist, where SV_IsRunning later tells a one-player game from a shared one.
// Host_RunServerTick hears the clients, lets physics run if the level is not standing still, and
// transmits last.
constexpr int DEFAULT_MAX_CLIENTS = 8;
constexpr int MIN_SLOT_LIMIT = 8;

// Zero and negative numbers fall back to 8, and larger ones are cut to MAX_CLIENTS: "-listen 4"
// gives 4, "-listen -3" gives 8.
int MaxClientsAfter(std::string_view name) {
    const int asked = Com_ParseInt(COM_ArgAfter(name).value_or(""));
    return asked <= 0 ? DEFAULT_MAX_CLIENTS : std::min(asked, MAX_CLIENTS);
}

} // namespace

std::optional<int> PrecacheList::Find(std::string_view name) const {
    const std::span<const std::string> known = Names();
    const auto found = std::find(known.begin(), known.end(), name);
    if (found == known.end())
        return std::nullopt;
    return static_cast<int>(found - known.begin());
}

// The count starts at 1, so the first name added gets index 1. Duplicates are not looked for:
// callers that want one index per name must try Find first.
std::optional<int> PrecacheList::Add(std::string_view name) {
    if (count == names.size())
        return std::nullopt;
    names[count] = name;
    return static_cast<int>(count++);
}

bool SV_IsRunning() {
    return !sv_state.paused && (sv_persist.max_clients > 1 || key_dest == KEYDEST_GAME);
}

void SV_Setup() {
    Cvar_RegisterVariables({&sv_maxvelocity, &sv_gravity, &sv_friction, &edgefriction, &sv_stopspeed, &sv_maxspeed,
                            &sv_accelerate, &sv_idealpitchscale, &sv_aim, &sv_nostep, &impaim, &sv_stepsize});
    Cvar_RegisterVariables({&sv_skyvalue, &sv_skydim, &sv_skyspeedscale, &sv_skyflattern, &sv_dismin});
    Cvar_RegisterVariables({&r_autolava, &r_autohell, &r_autotele, &r_autosnow, &r_autorain, &r_autofogwater,
                            &r_autobubbleglobal, &r_autolightday, &r_autozing, &r_autobubbles, &r_autograss,
                            &r_grassdensity, &r_grasspeed});
}

void Host_SetupClientSlots() {
    const bool dedicated = COM_HasArg("-dedicated"), listening = COM_HasArg("-listen");
    if (dedicated && listening)
        Sys_Fatal("Only one of -dedicated or -listen can be specified");
    cl_persist.state = dedicated ? ConnectionState::Dedicated : ConnectionState::Disconnected;

    sv_persist.max_clients = dedicated ? MaxClientsAfter("-dedicated") : listening ? MaxClientsAfter("-listen") : 1;
    // A one-player game still allocates 8 slots, of which SV_Slots shows only the first.
    sv_persist.slot_limit = std::max(sv_persist.max_clients, MIN_SLOT_LIMIT);
    sv_persist.clients = Hunk_AllocArray<ClientSlot>(static_cast<size_t>(sv_persist.slot_limit), "clients").data();
    Cvar_SetNumber("deathmatch", sv_persist.max_clients > 1 ? 1 : 0);
}

void Host_RunServerTick() {
    if (!sv_state.active) {
        Host_CheckForNewClients();
        SV_ServiceClients();
        return SV_TransmitToClients();
    }
    progs_globals.frame_time = SV_FrameSeconds();
    // Must come before anything in this tick adds events, or the clients would get the last
    // frame's again.
    SV_ResetDatagram();
    Host_CheckForNewClients();
    SV_ServiceClients();
    if (SV_IsRunning())
        SV_Physics();
    SV_TransmitToClients();
}
