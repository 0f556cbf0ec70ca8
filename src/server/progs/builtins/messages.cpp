// The builtins that speak to clients: texts, sounds, particles, light styles and raw messages.
#include "core/console.h"
#include "server/clients.h"
#include "server/events.h"
#include "server/hooks.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"

namespace {

// Carries text, sounds, particles, light styles and raw values from the running program to the
// clients. Most builtins append to a message buffer: one client's, the reliable broadcast, the
// datagram or the signon. In a local one-player game, prints, entity sounds and particles go
// straight to a function instead. The raw message builtins share one layout, with the destination
// in parameter 0, from which WriteDest picks the buffer, and the value in parameter 1.
enum class Destination { Datagram, OneClient, AllClients, Signon };

sizebuf& WriteDest() {
    switch (static_cast<Destination>(PF_Int(0))) {
    case Destination::Datagram: return sv_state.datagram;
    case Destination::OneClient:
        return PF_RequireClient(*progs_globals.message_entity, "WriteDest: not a client").message;
    case Destination::AllClients: return sv_state.reliable_broadcast;
    case Destination::Signon: return sv_state.signon;
    }
    // A number that matches no case, such as 4 or -1, drops out of the switch and ends here.
    PR_ProgramError("WriteDest: bad destination");
}

// The two client prints differ only in the command byte and in the function that shows the text
// locally. An entity that is no client is reported on the console and the program runs on.
void PrintToOneClient(ServerCommand command, void (*show_locally)(std::string_view)) {
    ClientSlot* slot = PF_FindClient(PF_Entity(0));
    const auto text = PF_JoinParms(1);
    if (!slot)
        Con_Write("tried to sprint to a non-client\n");
    else if (SV_IsLocalOnePlayerGame())
        show_locally(text);
    else
        SV_WriteText(slot->message, command, text);
}

void PrintLocally(std::string_view text) {
    // The length is passed along because a string_view need not end in a null, and the text is an
    // argument so that a percent sign in it is printed as it stands.
    Con_Write("%.*s", static_cast<int>(text.size()), text.data());
}

} // namespace

void PF_PrintToAll() {
    if (SV_IsLocalOnePlayerGame())
        PrintLocally(PF_JoinParms(0));
    else
        SV_PrintToAll("%s", PF_JoinParms(0).c_str());
}

void PF_PrintToClient() {
    PrintToOneClient(svc_print, PrintLocally);
}

void PF_CenterPrintToClient() {
    PrintToOneClient(svc_centerprint, server_hooks.center_print);
}

void PF_StuffToClient() {
    // The send call below is not given the client, so this object has to be alive while that call
    // runs.
    const ServedClient served(PF_RequireClient(PF_Entity(0), "Parm 0 not a client"));
    SV_StuffToClient(PF_Text(1));
}

void PF_ClientExec() {
    const ServedClient served(PF_RequireClient(PF_Entity(0), "Parm 0 not a client"));
    SV_SendRexec(PF_Text(1));
}

void PF_EntitySound() {
    const edict& entity = PF_Entity(0);
    const int channel = PF_Int(1) % SOUND_CHANNELS_PER_ENTITY;
    const std::string_view sample = PF_Text(2);
    // The remainder is taken by one more than the default, so a full volume of 1.0 stays at
    // DEFAULT_SOUND_VOLUME instead of becoming 0.
    const int volume = Com_TruncateToInt(PF_Float(3) * DEFAULT_SOUND_VOLUME) % (DEFAULT_SOUND_VOLUME + 1);
    const float attenuation = PF_Float(4);
    SV_CheckAttenuation(attenuation);

    // The local hook takes a sound number and a volume as a fraction, hence the lookup and the
    // division; a sample without a number plays nothing.
    if (!SV_IsLocalOnePlayerGame())
        SV_StartSound(entity, channel, sample, volume, attenuation);
    else if (const std::optional<int> index = SV_SoundIndex(sample))
        server_hooks.play_sound(NUM_FOR_EDICT(entity), channel, *index, entity.fields.Center(),
                                static_cast<float>(volume) / DEFAULT_SOUND_VOLUME, attenuation);
}

void PF_StartAmbientSound() {
    const std::optional<int> index = sv_state.precached_sounds.Find(PF_Text(1));
    // Checked before the first write, so a sound that was not precached leaves no partial message
    // in the signon buffer.
    if (!index) {
        Con_Write("no precache: %s\n", PF_Text(1).data());
        return;
    }
    sizebuf& signon = sv_state.signon;
    SZ_PutByte(signon, svc_spawnstaticsound);
    SZ_PutPoint(signon, PF_Vector(0));
    SZ_PutByte(signon, *index);
    SZ_PutByte(signon, Com_TruncateToInt(PF_Float(2) * DEFAULT_SOUND_VOLUME));
    SZ_PutByte(signon, SV_AttenuationByte(PF_Float(3)));
}

void PF_SpawnParticles() {
    const auto spray = SV_IsLocalOnePlayerGame() ? server_hooks.impact_spray : SV_SendParticle;
    spray(PF_Vector(0), PF_Vector(1), PF_Int(2), PF_Int(3));
}

void PF_SetLightStyle() {
    const int style = PF_Int(0);
    const std::string_view pattern = PF_Text(1);
    if (style < 0 || style >= MAX_LIGHTSTYLES) {
        Con_Write("light style %i does not exist\n", style);
        return;
    }
    sv_state.light_styles[static_cast<size_t>(style)] = pattern;
    // Outside an active level only the table changes and no message is sent.
    if (sv_state.state != LevelState::Active)
        return;

    for (ClientSlot& slot : SV_Slots()) {
        if (slot.active) {
            SZ_PutByte(slot.message, svc_lightstyle);
            SZ_PutByte(slot.message, style);
            SZ_PutString(slot.message, pattern);
        }
    }
}

void PF_MsgByte() {
    SZ_PutByte(WriteDest(), PF_Int(1));
}

void PF_MsgChar() {
    SZ_PutChar(WriteDest(), PF_Int(1));
}

void PF_MsgShort() {
    SZ_PutShort(WriteDest(), PF_Int(1));
}

void PF_MsgLong() {
    SZ_PutLong(WriteDest(), PF_Int(1));
}

void PF_MsgCoord() {
    SZ_PutCoord(WriteDest(), PF_Float(1));
}

void PF_MsgAngle() {
    SZ_PutAngle(WriteDest(), PF_Float(1));
}

void PF_MsgString() {
    SZ_PutString(WriteDest(), PF_Text(1));
}

void PF_MsgEntity() {
    SZ_PutShort(WriteDest(), NUM_FOR_EDICT(PF_Entity(1)));
}
