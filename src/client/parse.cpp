// Dispatches the commands of a server message, and reads the simple ones.
#include "client/parse.h"

#include "client/client.h"
#include "client/cvars.h"
#include "client/hud/center_print.h"
#include "client/hud/screen_pics.h"
#include "client/parse_entities.h"
#include "client/parse_level.h"
#include "client/view.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/numbers.h"
#include "effects/temp_entities.h"
#include "renderer/level/sky.h"
#include "renderer/models/player_skin.h"
#include "sound/cd_audio.h"
#include "sound/sound.h"
#include "world/scene.h"
#include "world/view.h"

namespace {

// Walks through net_incoming one command at a time and applies each to the client's state. A
// command byte goes one of three ways: entity updates to CL_ParseModel, svc_serverinfo to
// CL_ReadServerInfo, and the rest through the switch in RunCommand. Commands carry no length, so
// each handler must read exactly its own payload, or the next payload byte is taken for a command.
// Reading too far shows in inmsg_overrun, which RequireWellFormed turns into a Host_Error after
// each command, and earlier where a handler can't wait.
constexpr int END_OF_MESSAGE = -1;

// Judges only the reads made so far, so it must come after those it vouches for. Callers go on to
// use the values, relying on Host_Error not to return.
void RequireWellFormed(bool value_is_valid = true) {
    if (inmsg_overrun || !value_is_valid)
        Host_Error("CL_ParseServerMessage: Bad server message");
}

// A byte that can index a table: past the end of the message it is an error, not -1.
size_t ReadIndex() {
    const int index = InMsg_Byte();
    // Has to precede the cast, which would turn -1 into the largest size_t.
    RequireWellFormed();
    return static_cast<size_t>(index);
}

// The limit is the level's own client count: with 4 clients, 0 to 3 pass and 4 is an error. The
// command name serves only the error text.
size_t ReadPlayer(const char* command_name) {
    const size_t player = ReadIndex();
    if (player >= static_cast<size_t>(cl.max_clients))
        Host_Error("CL_ParseServerMessage: %s > MAX_SCOREBOARD", command_name);
    return player;
}

void ReadPlayerName() {
    const size_t player = ReadPlayer("svc_updatename");
    cl.scores[player].name = InMsg_String();
}

void ReadPlayerFrags() {
    const size_t player = ReadPlayer("svc_updatefrags");
    cl.scores[player].frags = InMsg_Short();
}

void ReadPlayerColors() {
    const size_t player = ReadPlayer("svc_updatecolors");
    cl.scores[player].colors = static_cast<int>(ReadIndex());
    // The call passes only the player's number, so the new colors must already be in the score
    // table.
    R_TranslateSkin(static_cast<int>(player));
}

void ReadStat() {
    const size_t index = ReadIndex();
    // Checked before the value is read, as the index goes straight into the stats array.
    if (index >= MAX_STATS)
        Host_Error("svc_updatestat: %i is invalid", static_cast<int>(index));
    cl.stats[index] = InMsg_Long();
}

void CountUp(Stat stat) {
    // Stops at the top of the range, because overflowing a signed int is undefined.
    if (cl.stats[stat] != INT_MAX)
        cl.stats[stat]++;
}

void ReadVersion() {
    if (const int version = InMsg_Long(); version != PROTOCOL_VERSION)
        Host_Error("CL_ParseServerMessage: Server is protocol %i instead of %i\n", version, PROTOCOL_VERSION);
}

void ReadViewEntity() {
    const int number = InMsg_Short();
    if (number < 0 || number >= MAX_EDICTS)
        Host_Error("svc_setview: %i is an invalid number", number);
    cl.view_entity = number;
}

void ReadTime() {
    const float time = InMsg_Float();
    // An infinite time or a NaN would otherwise reach the clock and the interpolation between
    // messages.
    RequireWellFormed(std::isfinite(time));
    // The newest time comes first and the former newest moves to second place: {1.0, 0.9} becomes
    // {1.1, 1.0} when 1.1 arrives.
    cl.server_times = {time, cl.server_times[0]};
}

void ReadLightStyle() {
    const size_t style = ReadIndex();
    if (style >= MAX_LIGHTSTYLES)
        Host_Error("svc_lightstyle > MAX_LIGHTSTYLES");
    light_styles[style] = InMsg_String();
}

void ReadEntityBaseline() {
    // The number precedes the baseline in the message, so the entity has to be looked up before
    // the baseline is read.
    ClientEntity& entity = CL_EntityNum(InMsg_Short());
    entity.baseline = CL_ReadBaseline();
}

void ReadSignonStage() {
    const int stage = InMsg_Byte();
    // Stages may be skipped but must rise, so a repeated or an earlier one is an error.
    if (stage <= cl_persist.signon || stage > SIGNON_COMPLETE)
        Host_Error("Received signon %i when at %i", stage, cl_persist.signon);
    // Stored before the reply, which takes no argument and so has to learn the stage from here.
    cl_persist.signon = stage;
    CL_SignonReply();
}

void BeginIntermission(Intermission kind) {
    cl.intermission = kind;
    cl.level_completed_time = Com_TruncateToInt(cl.time);
    video_info.recalc = true;
    // The finale and the cutscene carry a text. It must be read here, or its characters would be
    // parsed as commands.
    if (kind != Intermission::Scores)
        SCR_SetCenterMessage(InMsg_String());
}

struct SoundChannel {
    int entity, channel;
};

SoundChannel ReadSoundChannel() {
    // Entity and channel share one 16-bit number. The cast undoes the sign of the short, so that
    // -1 counts as 65535 and large entity numbers don't turn negative.
    const int both = static_cast<uint16_t>(InMsg_Short());
    return {both / SOUND_CHANNELS_PER_ENTITY, both % SOUND_CHANNELS_PER_ENTITY};
}

// The mask tells which of volume and attenuation follow; an absent one takes its default and uses
// up no bytes. The statements are in the order of the payload and can't be rearranged.
void CL_ParseStartSoundPacket() {
    const int mask = InMsg_Byte();
    const int volume = mask & SOUND_HAS_VOLUME ? InMsg_Byte() : DEFAULT_SOUND_VOLUME;
    const float attenuation =
        mask & SOUND_HAS_ATTENUATION ? static_cast<float>(InMsg_Byte()) / ATTENUATION_STEPS : DEFAULT_SOUND_ATTENUATION;
    const auto [entity, channel] = ReadSoundChannel();
    sfx_t* sound = cl.precached_sounds[ReadIndex()];
    const Vec3 origin = InMsg_Point();
    // Checked before playing, so a message that was cut short doesn't start a sound with a made-up
    // origin.
    RequireWellFormed();
    if (entity >= MAX_EDICTS)
        Host_Error("CL_ParseStartSoundPacket: ent = %i", entity);
    // Volume is handed on as a fraction in which the default volume is 1.
    S_PlaySoundAt(entity, channel, sound, origin, static_cast<float>(volume) / DEFAULT_SOUND_VOLUME, attenuation);
}

void ReadStopSound() {
    const auto [entity, channel] = ReadSoundChannel();
    S_StopEntitySound(entity, channel);
}

// Unlike svc_sound this has no mask: the origin comes first, and volume and attenuation are both
// present every time.
void CL_ReadStaticSound() {
    const Vec3 origin = InMsg_Point();
    sfx_t* sound = cl.precached_sounds[ReadIndex()];
    const int volume = InMsg_Byte(), attenuation = InMsg_Byte();
    RequireWellFormed();
    S_AddLoopingSound(sound, origin, volume, attenuation);
}

void ReadCdTrack() {
    cl.cd_track = InMsg_Byte();
    InMsg_Byte(); // a track to loop afterwards, but the first one loops
    // The forced track replaces the server's only while a demo is played or recorded. cl.cd_track
    // keeps the server's choice either way.
    const bool forced =
        (cl_persist.demo_playback || cl_persist.demo_recording) && cl_persist.forced_cd_track != NO_FORCED_TRACK;
    CDAudio_StartTrack(forced ? cl_persist.forced_cd_track : cl.cd_track, true);
}

void RunCommand(int command) {
    switch (command) {
    case svc_nop: return Con_Write("svc_nop\n");
    // Relies on Host_EndGame not returning; otherwise control would run on into the next case.
    case svc_disconnect: Host_EndGame("Server disconnected\n");
    case svc_updatestat: return ReadStat();
    case svc_version: return ReadVersion();
    case svc_setview: return ReadViewEntity();
    case svc_sound: return CL_ParseStartSoundPacket();
    case svc_time: return ReadTime();
    case svc_print: return Con_Write("%s", InMsg_String().c_str());
    // The text is only added to the command buffer, so its commands don't run here in the middle
    // of the message.
    case svc_stufftext:
    case svc_rexec: return Cbuf_AddText(InMsg_String());
    // A braced list is evaluated from left to right, which keeps the three reads in message order.
    case svc_setangle: cl.view_angles = {InMsg_Angle(), InMsg_Angle(), InMsg_Angle()}; return;
    case svc_lightstyle: return ReadLightStyle();
    case svc_updatename: return ReadPlayerName();
    case svc_updatefrags: return ReadPlayerFrags();
    case svc_clientdata: return CL_ReadClientData();
    case svc_stopsound: return ReadStopSound();
    case svc_updatecolors: return ReadPlayerColors();
    case svc_particle: return R_ReadParticleMessage();
    case svc_damage: return V_ReadDamageMessage();
    case svc_spawnstatic: return CL_ReadStaticEntity();
    case svc_spawnbaseline: return ReadEntityBaseline();
    case svc_temp_entity: return CL_ParseTEnt();
    case svc_setpause: cl.paused = InMsg_Byte() != 0; return;
    case svc_signonnum: return ReadSignonStage();
    case svc_centerprint: return SCR_SetCenterMessage(InMsg_String());
    case svc_killedmonster: return CountUp(STAT_MONSTERS);
    case svc_foundsecret: return CountUp(STAT_SECRETS);
    case svc_spawnstaticsound: return CL_ReadStaticSound();
    case svc_intermission: return BeginIntermission(Intermission::Scores);
    case svc_finale: return BeginIntermission(Intermission::Finale);
    case svc_cdtrack: return ReadCdTrack();
    case svc_sellscreen: return Cmd_RunLine("help");
    case svc_cutscene: return BeginIntermission(Intermission::Cutscene);
    // This form has no leading byte to read, so 0 is passed where svc_showlmp2 passes one.
    case svc_showlmp: return CL_ReadPicShow(0);
    case svc_hidelmp: return CL_ReadPicHide();
    case svc_skybox: return R_SelectSkyBox(InMsg_String());
    case svc_changefov: scr_fov.value = static_cast<float>(InMsg_Byte()); return;
    case svc_showlmp2: return CL_ReadPicShow(InMsg_Byte());
    case svc_showlmp3: return CL_ReadPicShowExtended(InMsg_Byte());
    case svc_movelmp: return CL_ReadPicMove();
    case svc_updatelmp: return CL_ReadPicChange();
    case svc_spawnstatic2: return CL_ReadStaticEntityAlpha();
    default: Host_Error("CL_ParseServerMessage: Illegible server message\n");
    }
}

} // namespace

void CL_ParseServerMessage() {
    if (cl_shownet.value == 1)
        Con_Write("%i ", net_incoming.length);
    else if (cl_shownet.value == 2)
        Con_Write("------------------\n");
    // Only the player's state sets this again, so a message without svc_clientdata leaves it
    // false.
    cl.on_ground = false;

    InMsg_Rewind();
    // The end must be tested before the marker bit: -1 has all bits set and would pass for an
    // entity update.
    for (int command = InMsg_Byte(); command != END_OF_MESSAGE; command = InMsg_Byte()) {
        if (command & UPDATE_MARKER) {
            CL_ParseModel(command);
        } else if (command == svc_serverinfo) {
            video_info.recalc = true;
            if (!CL_ReadServerInfo())
                return;
        } else {
            RunCommand(command);
        }
        // Catches overruns in the handlers that make no check of their own, before another command
        // is read.
        RequireWellFormed();
    }
}
