// Starting and stopping sounds, and placing them around the listener.
#include "sound/sound.h"

#include "core/args.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/random.h"
#include "resources/model.h"
#include "sound/mixer.h"
#include "sound/output.h"
#include "world/client_state.h"

namespace {

// Assigns sounds to channels and works out how loud each is in the left and right ear; S_MixAhead
// then does the mixing. The channel table holds the ambients first, then the dynamic channels that
// S_PlaySoundAt reuses, then the static loops, which S_AddLoopingSound appends until S_SilenceAll
// drops them. Once a frame S_UpdateListener stores the listener, fades the ambients, pans the
// other channels and merges equal loops, in that order, before it mixes. S_Setup has to open the
// device before it registers the ambient sounds.
constexpr size_t MIN_MEMORY_FOR_16_BITS = 8388608;
constexpr float NOMINAL_CLIP_DISTANCE = 1000;
constexpr double MAX_STAGGER_SECONDS = 0.1;
constexpr int NO_ENTITY_CHANNEL = 0, ANY_ENTITY_CHANNEL = -1;
constexpr int FIRST_PLAY_ENTITY = 345, FIRST_PLAYVOL_ENTITY = 543;
constexpr float MIN_AMBIENT_VOLUME = 8;
constexpr const char* AMBIENT_SOUND_NAMES[] = {"ambience/water1.wav", "ambience/wind2.wav"};

cvar bgmbuffer{"bgmbuffer", "4096"};
cvar ambient_level{"ambient_level", "0.3"};
cvar ambient_fade{"ambient_fade", "100"};
cvar snd_noextraupdate{"snd_noextraupdate", "0"};
cvar snd_show{"snd_show", "0"};

// S_Setup sets the sound once; S_SilenceAll resets only the volume, so the ambients can fade in
// again afterwards.
struct Ambient {
    sfx_t* sound = nullptr;
    float volume = 0; // with its fraction, since at a high frame rate it moves by less than 1 a frame
};
std::array<Ambient, AMBIENT_CHANNELS> ambient_sounds;

// Kept from the last S_UpdateListener, so that a sound started between two updates can be panned
// at once.
Vec3 listener_origin, listener_right;

std::span<SoundChannel> DynamicChannels() {
    return std::span(sound_channels).subspan(AMBIENT_CHANNELS, DYNAMIC_CHANNELS);
}

int ChannelVolume(float volume) {
    return static_cast<int>(Com_Clamp<float>(volume, 0, MAX_CHANNEL_VOLUME));
}

// The entity's own channel, else the one nearest its end. No other entity cuts off a sound of the player's.
SoundChannel* S_ChooseChannel(int entity, int entity_channel) {
    SoundChannel* chosen = nullptr;
    for (SoundChannel& channel : DynamicChannels()) {
        // Channel 0 skips this test and so replaces nothing on purpose, while -1 matches whatever
        // the entity is playing.
        if (entity_channel != NO_ENTITY_CHANNEL && channel.entity == entity &&
            (channel.entity_channel == entity_channel || entity_channel == ANY_ENTITY_CHANNEL))
            return &channel;
        const bool is_protected = channel.sfx && channel.entity == cl.view_entity && entity != cl.view_entity;
        // A stopped channel has end 0 and so wins over one that is still playing. If the player's
        // sounds hold every dynamic channel, the result is null and the new sound is dropped.
        if (!is_protected && (!chosen || channel.end < chosen->end))
            chosen = &channel;
    }
    return chosen;
}

// Volume falls in a straight line with distance, then shifts between the ears by the direction's
// share along listener_right. With master volume 200, multiplier 0.001 and 500 units, the volume
// is 100: straight ahead gives 100 and 100, directly to the right gives 0 and 200. What the
// player's own entity plays is neither weakened nor panned.
void S_PanChannel(SoundChannel& channel) {
    if (channel.entity == cl.view_entity) {
        channel.left_volume = channel.right_volume = channel.master_volume;
        return;
    }
    Vec3 direction = channel.origin - listener_origin;
    const float distance = Math_Normalize(direction) * channel.distance_multiplier;
    const float volume = static_cast<float>(channel.master_volume) * std::max(1 - distance, 0.0f);
    const float rightward = Dot(listener_right, direction);
    channel.left_volume = ChannelVolume(volume * (1 - rightward));
    channel.right_volume = ChannelVolume(volume * (1 + rightward));
}

// Two copies of a sound that start together would only be one louder sound.
void StaggerIfDoubled(SoundChannel& started, int length) {
    for (const SoundChannel& other : DynamicChannels()) {
        // Position 0 marks a copy that is still at its first frame; one that is further along is
        // already out of step.
        if (&other != &started && other.sfx == started.sfx && other.position == 0) {
            const int range = static_cast<int>(sound_dma.speed * MAX_STAGGER_SECONDS);
            // At 11025 Hz the skip is 0 to 1101 frames. A sound shorter than that keeps at least
            // its last frame, and its end moves forward by the same amount, to match what is left
            // to play.
            started.position = std::min(Com_Random() % range, length - 1);
            started.end -= started.position;
            return;
        }
    }
}

void S_FadeAmbients() {
    if (!cl.world_model)
        return;
    const BspLeaf& leaf = Mod_PointInLeaf(listener_origin, *cl.world_model);
    // At the default 100 a second, a frame of 0.005 seconds moves the volume by 0.5. The step must
    // not be negative, or the bounds given to std::clamp below would be reversed.
    const float step = std::max(0.0f, static_cast<float>(host_frame_seconds) * ambient_fade.value);
    for (int i = 0; i < AMBIENT_CHANNELS; i++) {
        Ambient& ambient = ambient_sounds[i];
        const float level = Com_Clamp<float>(ambient_level.value * leaf.ambient_levels[i], 0, MAX_CHANNEL_VOLUME);
        // With ambient_level 0.3, a leaf level of 20 gives 6 and counts as silence, while 100
        // gives 30.
        const float target = level < MIN_AMBIENT_VOLUME ? 0 : level;
        ambient.volume = std::clamp(target, ambient.volume - step, ambient.volume + step);

        SoundChannel& channel = sound_channels[i];
        channel.sfx = ambient_level.IsOn() ? ambient.sound : nullptr;
        channel.left_volume = channel.right_volume = ChannelVolume(ambient.volume);
    }
}

// A hall of torches costs one channel: the first of each sound takes the volume of the others.
void MergeStaticChannels() {
    const std::span<SoundChannel> statics = S_ChannelsInUse().subspan(FIRST_STATIC_CHANNEL);
    for (SoundChannel& channel : statics) {
        if (!channel.IsAudible())
            continue;
        const auto plays_same = [&](const SoundChannel& other) { return other.sfx == channel.sfx; };
        // The search reaches at least the channel itself, so the result can be dereferenced.
        SoundChannel& first = *std::find_if(statics.begin(), statics.end(), plays_same);
        if (&first == &channel)
            continue;
        first.left_volume = std::min(first.left_volume + channel.left_volume, MAX_CHANNEL_VOLUME);
        first.right_volume = std::min(first.right_volume + channel.right_volume, MAX_CHANNEL_VOLUME);
        // Lasts only until S_PanChannel computes the volumes anew in the next update, so a merged
        // loop is not lost when the first one falls out of earshot.
        channel.left_volume = channel.right_volume = 0;
    }
}

// Each sound is given an entity number of its own.
void PlayNamed(const std::string& name, int& next_entity, float volume) {
    // A name without a dot gets the extension, so `play misc/talk` looks for misc/talk.wav.
    sfx_t* sound = S_RegisterSound(name.find('.') == std::string::npos ? name + ".wav" : name);
    S_PlaySoundAt(next_entity++, NO_ENTITY_CHANNEL, sound, listener_origin, volume);
}

void S_PlayCommand() {
    // Static, so that a later command goes on counting and does not reuse the numbers of sounds
    // still playing.
    static int next_entity = FIRST_PLAY_ENTITY;
    for (int i = 1; i < Cmd_ArgCount(); i++)
        PlayNamed(Cmd_Arg(i), next_entity, 1);
}

void S_PlayVolCommand() {
    static int next_entity = FIRST_PLAYVOL_ENTITY;
    for (int i = 1; i < Cmd_ArgCount(); i += 2)
        PlayNamed(Cmd_Arg(i), next_entity, Com_ParseFloat(Cmd_Arg(i + 1)));
}

void S_SoundInfoCommand() {
    if (!S_IsStarted())
        return Con_Write("sound system not started\n");
    // The sample count takes left and right separately: 16384 frames are 32768 samples.
    const std::pair<int, const char*> rows[] = {
        {1, "stereo"},      {2 * RING_FRAMES, "samples"}, {0, "samplepos"},
        {16, "samplebits"}, {1, "submission_chunk"},      {sound_dma.speed, "speed"},
    };
    for (const auto& [value, name] : rows)
        Con_Write("%5d %s\n", value, name);
    Con_Write("%p dma buffer\n", static_cast<void*>(sound_dma.ring.data()));
    Con_Write("%5d total_channels\n", sound_total_channels);
}

} // namespace

void S_Setup(size_t engine_memory) {
    Con_Write("\nSound Initialization\n");
    // Leaves before the commands and variables are registered, so with this argument they do not
    // exist.
    if (COM_HasArg("-nosound"))
        return;

    Cmd_AddCommands({
        {"play", S_PlayCommand},
        {"playvol", S_PlayVolCommand},
        {"stopsound", S_SilenceAll},
        {"soundlist", S_SoundListCommand},
        {"soundinfo", S_SoundInfoCommand},
    });
    Cvar_RegisterVariables({&nosound, &sound_volume, &precache, &loadas8bit, &bgmvolume, &bgmbuffer, &ambient_level,
                            &ambient_fade, &snd_noextraupdate, &snd_show, &snd_mixahead});
    // Has to come before the first sound is loaded, since Convert picks the sample width at
    // loading and resident samples keep theirs.
    if (engine_memory < MIN_MEMORY_FOR_16_BITS) {
        Cvar_Set("loadas8bit", "1");
        Con_Write("loading all sounds as 8bit\n");
    }

    S_OpenDevice();
    if (S_IsStarted())
        Con_Write("Sound sampling rate: %i\n", sound_dma.speed);
    // Without a device S_RegisterSound gives null, and the ambient channels then stay empty.
    for (size_t i = 0; i < std::size(AMBIENT_SOUND_NAMES); i++)
        ambient_sounds[i].sound = S_RegisterSound(AMBIENT_SOUND_NAMES[i]);
}

void S_PlaySoundAt(int entity, int entity_channel, sfx_t* sound, Vec3 origin, float volume, float attenuation) {
    // The chosen channel is overwritten before the new sound is known to be audible or loadable,
    // so the old sound on it stops in either case.
    SoundChannel* channel =
        S_IsStarted() && sound && !nosound.IsOn() ? S_ChooseChannel(entity, entity_channel) : nullptr;
    if (!channel)
        return;
    *channel = {.entity = entity,
                .entity_channel = entity_channel,
                .origin = origin,
                .distance_multiplier = attenuation / NOMINAL_CLIP_DISTANCE,
                .master_volume = ChannelVolume(volume * FULL_VOLUME)};
    S_PanChannel(*channel);
    // Too far away to hear: the channel stays free and nothing is loaded. The sound will not be
    // heard later either, even if the listener comes closer while it would have lasted.
    if (channel->left_volume == 0 && channel->right_volume == 0)
        return;
    // The sound is attached only once its samples are there, so a failed load leaves the channel
    // without one.
    if (const CachedSound* samples = S_CacheSound(*sound)) {
        channel->sfx = sound;
        channel->end = sound_painted_time + samples->length;
        StaggerIfDoubled(*channel, samples->length);
    }
}

// Using the view entity makes S_PanChannel ignore the empty origin and play at full volume in both
// ears. It also replaces a sound that the player's entity is already playing.
void S_LocalSound(std::string_view name) {
    S_PlaySoundAt(cl.view_entity, ANY_ENTITY_CHANNEL, S_RegisterSound(name), {});
}

void S_AddLoopingSound(sfx_t* sound, Vec3 origin, int volume, int attenuation) {
    if (!sound || !S_IsStarted())
        return;
    if (sound_total_channels == std::ssize(sound_channels))
        return Con_Write("total_channels == MAX_CHANNELS\n");
    SoundChannel& channel = sound_channels[sound_total_channels++];
    const CachedSound* samples = S_CacheSound(*sound);
    if (!samples)
        return;
    if (samples->loop_start < 0)
        return Con_Write("Sound %s not looped\n", sound->name.c_str());
    channel = {.sfx = sound,
               .end = sound_painted_time + samples->length,
               .entity = -1, // not 0, which is the view entity until the server names one
               .origin = origin,
               .distance_multiplier = static_cast<float>(attenuation) / ATTENUATION_STEPS / NOMINAL_CLIP_DISTANCE,
               .master_volume = std::clamp(volume, 0, FULL_VOLUME)};
    S_PanChannel(channel);
}

// Here 0 and -1 are compared like other channel numbers and are not wildcards. Only the first
// match stops, and its end of 0 makes it an early choice for S_ChooseChannel.
void S_StopEntitySound(int entity, int entity_channel) {
    for (SoundChannel& channel : DynamicChannels()) {
        if (channel.entity == entity && channel.entity_channel == entity_channel) {
            channel.sfx = nullptr;
            channel.end = 0;
            return;
        }
    }
}

void S_SilenceAll() {
    sound_channels.fill({});
    // Forgets the static loops; the next S_AddLoopingSound starts again at the first static place.
    sound_total_channels = FIRST_STATIC_CHANNEL;
    for (Ambient& ambient : ambient_sounds)
        ambient.volume = 0;
    S_ClearBuffer();
}

void S_UpdateListener(Vec3 origin, Vec3 right) {
    if (!S_IsMixing())
        return;
    // Stored first, because both the ambient leaf and the panning below are taken from it.
    listener_origin = origin;
    listener_right = right;

    // After a disconnection the last level is still loaded, but nobody is in it.
    if (cl_persist.signon == SIGNON_COMPLETE)
        S_FadeAmbients();
    // Skips the ambients, which have no place in the world and got their volumes from the fade.
    for (SoundChannel& channel : S_ChannelsInUse().subspan(AMBIENT_CHANNELS))
        if (channel.sfx)
            S_PanChannel(channel);
    // Must follow the panning, which would otherwise overwrite the summed volumes.
    MergeStaticChannels();

    if (snd_show.IsOn()) {
        const std::span<SoundChannel> channels = S_ChannelsInUse();
        const auto is_audible = [](const SoundChannel& channel) { return channel.IsAudible(); };
        Con_Write("----(%ti)----\n", std::count_if(channels.begin(), channels.end(), is_audible));
    }
    S_MixAhead();
}

// Uses the volumes of the last S_UpdateListener; neither the listener nor the panning moves here.
void S_MixBetweenFrames() {
    if (!snd_noextraupdate.IsOn())
        S_MixAhead();
}
