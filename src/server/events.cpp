// The level datagram and the events that the engine writes into it.
#include "server/events.h"

#include "core/console.h"
#include "core/error.h"
#include "server/progs/edict.h"
#include "server/server.h"

namespace {

// Writes sounds and particles as compact messages into one shared buffer, `sv_state.datagram`.
// Each writer first asks whether the buffer is nearly full and drops its event whole if so. The
// arguments of a sound are checked before that, so a bad value is fatal even when the sound would
// have been dropped.
constexpr int MAX_EVENT_SIZE = 16;
constexpr int MAX_ATTENUATION = 4;
constexpr float DIRECTION_STEPS = 16;

void CheckSound(int channel, int volume, float attenuation) {
    if (volume < 0 || volume > UINT8_MAX)
        Sys_Fatal("SV_StartSound: volume = %i", volume);
    SV_CheckAttenuation(attenuation);
    if (channel < 0 || channel >= SOUND_CHANNELS_PER_ENTITY)
        Sys_Fatal("SV_StartSound: channel = %i", channel);
}

} // namespace

void SV_ResetDatagram() {
    SZ_Reset(sv_state.datagram);
    sv_state.datagram.overflowed = false;
}

bool SV_IsDatagramFull() {
    // With exactly 16 bytes free an event is still taken; with 15 it is dropped.
    return sv_state.datagram.Room() < MAX_EVENT_SIZE;
}

void SV_AppendToDatagram(ByteSpan message) {
    // A message may be longer than an event, so its own length counts too: 20 bytes are dropped
    // when 18 are free.
    if (!SV_IsDatagramFull() && std::ssize(message) <= sv_state.datagram.Room())
        SZ_AppendBytes(sv_state.datagram, message);
}

void SV_CheckAttenuation(float attenuation) {
    // The range is tested in negated form so that a NaN, which fails both comparisons, is refused
    // as well.
    if (!(attenuation >= 0 && attenuation <= MAX_ATTENUATION))
        Sys_Fatal("SV_StartSound: attenuation = %f", attenuation);
}

int SV_AttenuationByte(float attenuation) {
    return std::min<int>(Com_TruncateToInt(attenuation * ATTENUATION_STEPS), UINT8_MAX);
}

std::optional<int> SV_SoundIndex(std::string_view name) {
    const std::optional<int> index = name.empty() ? std::nullopt : sv_state.precached_sounds.Find(name);
    if (!index)
        Con_Write("SV_StartSound: %s not precacheed\n", std::string(name).c_str());
    return index;
}

void SV_StartSound(const edict& entity, int channel, std::string_view sound_name, int volume, float attenuation) {
    CheckSound(channel, volume, attenuation);
    if (SV_IsDatagramFull())
        return;
    const std::optional<int> index = SV_SoundIndex(sound_name);
    if (!index)
        return;

    // The mask tells the reader which optional bytes follow, so they must be written in the fixed
    // order of volume, then attenuation.
    const int mask = (volume != DEFAULT_SOUND_VOLUME ? SOUND_HAS_VOLUME : 0) |
                     (attenuation != DEFAULT_SOUND_ATTENUATION ? SOUND_HAS_ATTENUATION : 0);
    sizebuf& out = sv_state.datagram;
    SZ_PutByte(out, svc_sound);
    SZ_PutByte(out, mask);
    if (mask & SOUND_HAS_VOLUME)
        SZ_PutByte(out, volume);
    if (mask & SOUND_HAS_ATTENUATION)
        SZ_PutByte(out, SV_AttenuationByte(attenuation));
    // Entity and channel share one short: entity 5 on channel 2 gives 5 * 8 + 2 = 42.
    SZ_PutShort(out, NUM_FOR_EDICT(entity) * SOUND_CHANNELS_PER_ENTITY + channel);
    SZ_PutByte(out, *index);
    SZ_PutPoint(out, entity.fields.Center());
}

void SV_SendParticle(Vec3 origin, Vec3 direction, int color, int count) {
    if (SV_IsDatagramFull())
        return;
    sizebuf& out = sv_state.datagram;
    SZ_PutByte(out, svc_particle);
    SZ_PutPoint(out, origin);
    // Clamping keeps a fast particle from wrapping round: 1.5 becomes 24, but 10 becomes 127
    // instead of 160.
    for (int axis = 0; axis < 3; axis++)
        SZ_PutChar(out, static_cast<int>(Com_Clamp<float>(direction[axis] * DIRECTION_STEPS, INT8_MIN, INT8_MAX)));
    SZ_PutByte(out, count);
    SZ_PutByte(out, color);
}
