// The builtins that write whole messages: pictures on the clients' screens, and temporary effects.
#include "core/console.h"
#include "server/events.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/server.h"

namespace {

constexpr int STATIC_EFFECT_VERSION = 1;

// The alignments 0 to 3 are the corners.
enum CentredAlignment { ALIGN_CENTER = 4, ALIGN_TOP, ALIGN_BOTTOM, ALIGN_LEFT, ALIGN_RIGHT };

// A message is built apart, so that it is sent whole or not at all. None has more than two strings.
class Message : public MessageBuffer<3 * MAX_MESSAGE_STRING> {
public:
    explicit Message(ServerCommand command) { SZ_PutByte(*this, command); }

    // Each of these appends the parameters with those indices.
    void PutBytes(std::initializer_list<size_t> parms) {
        for (const size_t parm : parms)
            SZ_PutByte(*this, PF_Int(parm));
    }
    void PutPoints(std::initializer_list<size_t> parms) {
        for (const size_t parm : parms)
            SZ_PutPoint(*this, PF_Vector(parm));
    }
    void PutStrings(std::initializer_list<size_t> parms) {
        for (const size_t parm : parms)
            SZ_PutString(*this, PF_Text(parm).substr(0, MAX_MESSAGE_STRING));
    }

    void SendToAll() const { SV_AppendToDatagram(Contents()); }

    void SendTo(size_t client_parm) const {
        if (!SV_IsDatagramFull())
            SZ_AppendBytes(PF_RequireClient(PF_Entity(client_parm), "WriteDest: not a client").message, Contents());
    }
};

// x, y and the alignment are three parameters in a row.
void PF_EncodePictureAlign(Message& message, size_t x_parm) {
    const int alignment = PF_Int(x_parm + 2);
    const bool shifts_x = alignment == ALIGN_CENTER || alignment == ALIGN_TOP || alignment == ALIGN_BOTTOM;
    const bool shifts_y = alignment == ALIGN_CENTER || alignment == ALIGN_LEFT || alignment == ALIGN_RIGHT;
    SZ_PutShort(message, Com_TruncateToInt(PF_Float(x_parm) + (shifts_x ? PICTURE_MIDDLE : 0)));
    SZ_PutShort(message, Com_TruncateToInt(PF_Float(x_parm + 1) + (shifts_y ? PICTURE_MIDDLE : 0)));
}

// name, picture, x, y, alignment
Message ShowPicture() {
    Message message(svc_showlmp2);
    message.PutBytes({4});
    message.PutStrings({0, 1});
    PF_EncodePictureAlign(message, 2);
    return message;
}

// name
Message HidePicture() {
    Message message(svc_hidelmp);
    message.PutStrings({0});
    return message;
}

// name, x, y, alignment
Message MovePicture() {
    Message message(svc_movelmp);
    message.PutStrings({0});
    message.PutBytes({3});
    PF_EncodePictureAlign(message, 1);
    return message;
}

// name, picture
Message ChangePicture() {
    Message message(svc_updatelmp);
    message.PutStrings({0, 1});
    return message;
}

// The game logic names no entity for a beam: it is the caller's.
void PutBeam(Message& message) {
    SZ_PutShort(message, NUM_FOR_EDICT(*progs_globals.self_entity));
    message.PutPoints({1, 2});
}

// False for a type that the builtin does not write.
bool PutEffect(Message& message, int type) {
    // clang-format off
    switch (type) {
    case TE_SPIKEHIT: case TE_SUPERSPIKEHIT: case TE_BULLETHIT: case TE_WIZARDHIT: case TE_KNIGHTHIT: case TE_HITSOUND:
    case TE_BLAST: case TE_TARBLAST: case TE_LAVABURST: case TE_TELEPORTBURST: case TE_IMPLOSIONFX: case TE_STATICFOG:
    case TE_EXPLOSIONSMALL: case TE_EXPLOSIONSMALL2: case TE_EXPLOSIONSMALL3: case TE_ALIENEXPLOSION:
        message.PutPoints({1});
        return true;
    case TE_BOLT1: case TE_BOLT2: case TE_BOLT3: case TE_BEAMMODEL: case TE_LIGHTNING4:
        PutBeam(message);
        return true;
    case TE_LIGHTNINGX:
        PutBeam(message);
        message.PutBytes({3});
        message.PutStrings({4});
        return true;
    case TE_COLORBLAST:
        message.PutPoints({1});
        message.PutBytes({2, 3});
        return true;
    case TE_SNOW: case TE_RAIN:
        message.PutPoints({1, 2});
        SZ_PutShort(message, PF_Int(3));
        return true;
    case TE_RAILSPIRAL: case TE_TRAILS:
        message.PutPoints({1, 2, 3});
        return true;
    case TE_PARTICLEBLAST:
        message.PutPoints({1, 2, 3});
        message.PutBytes({4, 5});
        return true;
    default:
        return false;
    }
    // clang-format on
}

} // namespace

void PF_ShowPictureAll() {
    ShowPicture().SendToAll();
}

void PF_HidePictureAll() {
    HidePicture().SendToAll();
}

void PF_MovePictureAll() {
    MovePicture().SendToAll();
}

void PF_ChangePictureAll() {
    ChangePicture().SendToAll();
}

void PF_ShowPictureTo() {
    ShowPicture().SendTo(5);
}

void PF_HidePictureTo() {
    HidePicture().SendTo(1);
}

void PF_MovePictureTo() {
    MovePicture().SendTo(4);
}

void PF_ChangePictureTo() {
    ChangePicture().SendTo(2);
}

// origin, direction, (unused), kind, life mode, seconds, intensity, parameter
void PF_StaticEffect() {
    Message message(svc_temp_entity);
    SZ_PutByte(message, TE_STATICFX);
    SZ_PutByte(message, STATIC_EFFECT_VERSION);
    message.PutPoints({0, 1});
    message.PutBytes({3, 4, 5, 6, 7});
    message.SendToAll();
}

// type, and what that type takes
void PF_TempEffect() {
    Message message(svc_temp_entity);
    message.PutBytes({0});
    if (PutEffect(message, PF_Int(0)))
        message.SendToAll();
    else
        Con_Write("Unimplemented Builtin handling\n");
}
