// Frames, reliable messages and keep-alives, and the pass over the entities that ends a tick.
#include "server/transmit.h"

#include "core/console.h"
#include "core/host_state.h"
#include "server/clients.h"
#include "server/command_size.h"
#include "server/progs/edict.h"
#include "server/snapshot.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double SIGNON_KEEP_ALIVE_SECONDS = 5;
constexpr int BROADCAST_SHARE = MAX_DATAGRAM; // a connection carries one reliable packet a tick at best
constexpr float FADE_OUT_MODE = 23, FADE_STEP = 0.01f, FADE_END = 0.02f;

// However often a name, a colour or the pause changed during the tick, the clients are told once.
void AnnounceChanges(sizebuf& out) {
    for (ClientSlot& slot : SV_Slots()) {
        const int frags = Com_TruncateToInt(slot.player->fields.frags);
        if (std::exchange(slot.last_sent_frags, frags) != frags)
            SV_WriteFrags(out, slot);
        if (std::exchange(slot.name_changed, false))
            SV_WriteName(out, slot);
        if (std::exchange(slot.colors_changed, false))
            SV_WriteColors(out, slot);
    }
    if (std::exchange(sv_state.pause_changed, false)) {
        SZ_PutByte(out, svc_setpause);
        SZ_PutByte(out, sv_state.paused);
    }
}

// What goes out in this tick. Commands that cannot be sent in one piece are lost, and so is all after an overflow,
// which may have left the buffer in the middle of a command.
ByteSpan BroadcastShare(sizebuf& broadcast) {
    const ByteSpan share = SV_LeadingCommands(broadcast.Contents(), BROADCAST_SHARE);
    if (!std::exchange(broadcast.overflowed, false) && share.size() <= MAX_MSGLEN)
        return share;
    Con_Write("SV_PropagateReliable: the game logic's broadcast is too long, dropped\n");
    SZ_Reset(broadcast);
    return {};
}

void SV_PropagateReliable() {
    MessageBuffer<MAX_MSGLEN> changes;
    AnnounceChanges(changes);

    sizebuf& broadcast = sv_state.reliable_broadcast;
    const ByteSpan share = BroadcastShare(broadcast);
    for (ClientSlot& slot : SV_Slots()) {
        if (slot.active) {
            SZ_AppendBytes(slot.message, changes.Contents());
            SZ_AppendBytes(slot.message, share);
        }
    }
    std::shift_left(broadcast.storage.begin(), broadcast.storage.begin() + broadcast.length, std::ssize(share));
    broadcast.length -= static_cast<int>(share.size());
}

// The senders return false when the connection is lost.
bool SV_SendUnreliableFrame(const ClientSlot& slot) {
    MessageBuffer<MAX_DATAGRAM> frame;
    SZ_PutByte(frame, svc_time);
    SZ_PutFloat(frame, static_cast<float>(sv_state.time));
    SV_WritePlayerState(*slot.player, frame);
    SV_WriteEntityUpdates(*slot.player, frame);
    if (!sv_state.datagram.overflowed && sv_state.datagram.length < frame.Room())
        SZ_AppendBytes(frame, sv_state.datagram.Contents());
    return NET_SendUnreliable(slot.socket, frame);
}

bool SV_KeepAliveNop(ClientSlot& slot, double seconds) {
    if (host_real_seconds - slot.last_sent <= seconds)
        return true;
    slot.last_sent = host_real_seconds;
    MessageBuffer<1> nop;
    SZ_PutByte(nop, svc_nop);
    return NET_SendUnreliable(slot.socket, nop);
}

// Adds as many whole commands of the sign-on buffer as fit, and after the last the next stage. False when the next
// command is too long for any message.
bool AppendSignon(ClientSlot& slot) {
    constexpr int STAGE_SIZE = 2;
    const int room = slot.message.Room() - STAGE_SIZE;
    int& sent = *slot.signon_sent;
    const ByteSpan piece = SV_LeadingCommands(sv_state.signon.Contents().subspan(static_cast<size_t>(sent)), room);
    if (std::ssize(piece) > room)
        return slot.message.length > 0;

    SZ_AppendBytes(slot.message, piece);
    sent += static_cast<int>(piece.size());
    if (sent == sv_state.signon.length) {
        slot.signon_sent.reset();
        SV_WriteSignonStage(slot.message, SIGNON_BASELINES);
    }
    return true;
}

bool SendReliable(ClientSlot& slot) {
    if (slot.message.overflowed)
        return false;
    if ((slot.message.length == 0 && !slot.signon_sent) || !NET_ReliableReady(slot.socket))
        return true;
    if (slot.signon_sent && !AppendSignon(slot))
        return false;

    const bool sent = NET_SendMessage(slot.socket, slot.message);
    SZ_Reset(slot.message);
    slot.last_sent = host_real_seconds;
    slot.send_signon = slot.signon_sent.has_value();
    return sent;
}

bool SendTo(ClientSlot& slot) {
    if (slot.spawned)
        return SV_SendUnreliableFrame(slot) && SendReliable(slot);
    // Between levels a client is sent what the others say, and kept alive while they say nothing, however long the wait
    // and on a lossy link too; the host needs no keep-alives, which would only fill its console.
    if (!sv_state.active)
        return SendReliable(slot) && (NET_IsLocal(*slot.socket) || SV_KeepAliveNop(slot, NET_KeepAliveSeconds()));
    return slot.send_signon ? SendReliable(slot) : SV_KeepAliveNop(slot, SIGNON_KEEP_ALIVE_SECONDS);
}

void Fade(edict& entity) {
    const float alpha = ED_GetExtra(entity, ExtraField::Alpha);
    if (alpha == 0)
        ED_SetExtra(entity, ExtraField::Alpha, 1);
    else if (alpha > FADE_END)
        ED_SetExtra(entity, ExtraField::Alpha, alpha - FADE_STEP);
    else
        ED_Release(entity);
}

// Counts the frame down to the lowest, and starts again from the highest.
void Animate(edict& entity, float highest) {
    const float lowest = std::trunc(ED_GetExtra(entity, ExtraField::AutoanimagicLowframe));
    float& frame = entity.fields.frame;
    frame = lowest >= frame ? highest : frame - 1;
}

void SV_EndFrameEntities() {
    for (edict& entity : ED_InUse(1)) {
        entity.fields.effects.Clear(EF_MUZZLE);
        if (ED_GetExtra(entity, ExtraField::FadeMode) == FADE_OUT_MODE && ED_HasExtraField(ExtraField::Alpha))
            Fade(entity);
        if (const float highest = ED_GetExtra(entity, ExtraField::Autoanimagic); highest != 0)
            Animate(entity, highest);
    }
}

} // namespace

void SV_TransmitToClients() {
    if (sv_state.active)
        SV_PropagateReliable();
    for (ClientSlot& slot : SV_Slots()) {
        if (slot.active && !SendTo(slot)) {
            const ServedClient served(slot);
            SV_RemoveClient(true);
        }
    }
    if (sv_state.active)
        SV_EndFrameEntities();
}

void SV_WriteName(sizebuf& out, const ClientSlot& slot) {
    SZ_PutByte(out, svc_updatename);
    SZ_PutByte(out, SV_SlotIndex(slot));
    SZ_PutString(out, slot.name);
}

void SV_WriteFrags(sizebuf& out, const ClientSlot& slot) {
    SZ_PutByte(out, svc_updatefrags);
    SZ_PutByte(out, SV_SlotIndex(slot));
    SZ_PutShort(out, slot.last_sent_frags);
}

void SV_WriteColors(sizebuf& out, const ClientSlot& slot) {
    SZ_PutByte(out, svc_updatecolors);
    SZ_PutByte(out, SV_SlotIndex(slot));
    SZ_PutByte(out, slot.colors);
}
