// Every call that goes upward through the layers, in one place.
#include "host/host.h"

#include "client/client.h"
#include "client/hud/center_print.h"
#include "client/hud/screen_pics.h"
#include "client/menu/connecting.h"
#include "client/screen.h"
#include "client/tint.h"
#include "core/hooks.h"
#include "effects/generators.h"
#include "effects/temp_entities.h"
#include "renderer/flat/draw.h"
#include "renderer/hooks.h"
#include "renderer/level/sky.h"
#include "resources/hooks.h"
#include "server/clients.h"
#include "server/hooks.h"
#include "server/level.h"
#include "server/progs/edict.h"
#include "sound/sound.h"

namespace {

// Fills the hook tables of the core, network, server, renderer and resource code with functions of
// the host, server, client and screen. Host_ConnectHooks is the way in: it sets most tables in
// either mode, but the hooks from the server to a local client only when the process is not a
// dedicated server. The describing functions read sv_state and sv_persist when they are called, so
// their answers follow the current game.
ServerSummary DescribeServer() {
    return {sv_state.active, sv_state.name.c_str(), sv_persist.max_clients, SV_PlayerRoom(), sv_persist.slot_limit};
}

// The number counts active slots from 0 and is not a slot index: with slots 0 and 2 active, number
// 1 finds slot 2. It goes down only at active slots, because && stops before the decrement at the
// others. A negative number, or one past the last player, gives nullopt.
std::optional<PlayerSummary> DescribePlayer(int number) {
    for (const ClientSlot& slot : SV_Slots()) {
        if (slot.active && number-- == 0)
            return {{slot.name.c_str(), slot.colors, Com_TruncateToInt(slot.player->fields.frags), slot.socket}};
    }
    return std::nullopt;
}

void AnnounceCvar(const cvar& changed) {
    if (sv_state.active)
        SV_PrintToAll("\"%s\" changed to \"%s\"\n", changed.name, changed.text);
}

void ConnectToServer() {
    core_hooks.announce_cvar = AnnounceCvar;
    net_hooks.describe_server = DescribeServer;
    net_hooks.describe_player = DescribePlayer;
    // Clients that wait between levels hold their slots, so another number of them starts a new game.
    net_hooks.set_max_clients = [](int count) {
        if (count != sv_persist.max_clients)
            Host_ShutdownServer(false);
        // Stored after the shutdown, which therefore still works with the old number of slots.
        sv_persist.max_clients = count;
    };
}

void ConnectServerToLocalClient() {
    server_hooks.begin_loading = [](std::string_view level_name) {
        Draw_SelectMapshot(level_name);
        SCR_ClearCenterMessage();
    };
    // Leaves the loading screen as well, so that a connection closed in the middle of loading does
    // not keep the player behind it.
    server_hooks.close_connection = [] {
        SCR_LeaveLoadingScreen();
        CL_CloseConnection();
    };
    server_hooks.end_loading = SCR_LeaveLoadingScreen;
    server_hooks.clear_effects = CL_ClearEffects;
    server_hooks.play_sound = [](int entity, int channel, int index, Vec3 origin, float volume, float attenuation) {
        // The server passes a number, and the client's own table turns it into the sound, so it
        // must be a valid index of that table.
        S_PlaySoundAt(entity, channel, cl.precached_sounds[static_cast<size_t>(index)], origin, volume, attenuation);
    };
    server_hooks.ricochet = CL_PlayRicochet;
    server_hooks.impact_spray = [](Vec3 point, Vec3 direction, int color, int count) {
        R_FxImpactSpray(point, direction, color, count);
    };
    server_hooks.dust_puff = [](Vec3 point) { R_FxDustPuff(point); };
    server_hooks.center_print = [](std::string_view text) { SCR_SetCenterMessage(text); };
}

void ConnectToScreen() {
    core_hooks.play_talk_sound = [] { S_LocalSound("misc/talk.wav"); };
    core_hooks.show_loading_disc = Draw_LoadingDisc;
    net_hooks.refresh_screen = SCR_RefreshScreen;
    net_hooks.return_to_menu = Menu_ReturnAfterFailure;
    renderer_hooks.draw_pic_entity = R_DrawPicEntity;
    renderer_hooks.clear_screen_pics = SCR_ClearScreenPics;
    renderer_hooks.tint_view = [](int contents) {
        // The tint for the contents has to be set before the mix, or the returned blend would lag
        // behind the view.
        V_ContentsTint(contents);
        return V_MixTints();
    };
}

} // namespace

void Host_ConnectHooks() {
    ConnectToServer();
    ConnectToScreen();
    if (!sys_dedicated_mode)
        ConnectServerToLocalClient();
    resource_hooks.clear_sky_box = [] { R_SelectSkyBox(""); };
    resource_hooks.select_sky_box = R_SelectSkyBox;
    resource_hooks.upload_sky_layers = R_UploadSkyLayers;
}
