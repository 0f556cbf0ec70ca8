// The client, brought up for a test.
#include "support/client_fixture.h"

#include "client/chase.h"
#include "client/client.h"
#include "client/controls/input.h"
#include "client/controls/keys.h"
#include "client/cvars.h"
#include "client/hud/center_print.h"
#include "client/hud/console_panel.h"
#include "client/view.h"
#include "core/command.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "net/net.h"
#include "platform/clock.h"
#include "renderer/renderer.h"
#include "resources/model.h"
#include "support/server_fixture.h"
#include "world/view.h"

using formats::ByteWriter;

// CoreFixture is built first, so memory, the command table and the search path exist before the
// client's parts register with them. The map and models are written before Mod_Setup and are loose
// files, so they can be added after the path was built.
ClientFixture::ClientFixture(std::vector<std::string> args) : CoreFixture(WithoutLan(std::move(args))) {
    AddFile("maps/room.bsp", formats::BuildMap(ServerFixture::Room()).bsp);
    for (const char* name : {"progs/player.mdl", "progs/bolt.mdl", "progs/bolt2.mdl", "progs/bolt3.mdl"})
        AddFile(name, OneTriangleModel());
    Sys_StartClock(0); // no keepalive is due yet
    video_info = {640, 480};
    Cvar_RegisterVariables({&demopause, &impaim, &scr_fov, &scr_viewsize});
    Cmd_AddCommand("forward", Cmd_SendToServer);
    V_Setup();
    Chase_Setup();
    Key_Setup();
    Con_RegisterKeyCommands();
    Mod_Setup();
    NET_Init();
    SCR_SetupCenterMessage();
    R_SetupRenderer();
    CL_Setup();
    IN_Setup();
    // Taken after the setup calls, so the mark lies above whatever they put on the low end of the
    // hunk.
    host_hunk_mark = Hunk_LowUsed();
    TakeOutput();
}

ByteWriter ClientFixture::ServerInfo(const std::vector<std::string>& sounds) {
    ByteWriter message;
    message.U8(svc_serverinfo).I32(PROTOCOL_VERSION).U8(2).U8(GAME_COOP).String("The Room");
    // The position in this list is the precache index, counted from 1. The map is 1 and the
    // player's model is 2, which PLAYER_MODEL must match if the order changes.
    message.String("maps/room.bsp").String("progs/player.mdl").String("");
    for (const std::string& sound : sounds)
        message.String(sound);
    return message.String("");
}

ByteWriter ClientFixture::SignOn(const std::vector<std::string>& sounds) {
    ByteWriter message = ServerInfo(sounds).U8(svc_setview).I16(1);
    // The numbers run from 1 to SIGNON_COMPLETE - 1. The entity update at the end of the message
    // takes the client through the last step.
    for (int stage = 1; stage < SIGNON_COMPLETE; stage++)
        message.U8(svc_signonnum).U8(stage);
    // UPDATE_MARKER goes out with no other bits set, so just the entity number, 1, follows it as a
    // single byte.
    return message.U8(svc_updatestat).U8(STAT_HEALTH).I32(100).U8(svc_time).F32(1).U8(UPDATE_MARKER).U8(1);
}

Bytes ClientFixture::Demo(const std::vector<Bytes>& messages, std::string_view track_line) {
    ByteWriter file;
    file.Text(track_line);
    // Each record is the message's length, a default vector for the view angles, then the bytes.
    // The length counts the message alone, without the vector.
    for (const Bytes& message : messages)
        file.I32(std::ssize(message)).Vector({}).Append(message);
    return file.bytes;
}

void ClientFixture::Connect() {
    // Both ends of an earlier connection are closed first, so a test can connect again. The accept
    // must come last, since it picks up the request that CL_EstablishConnection makes.
    CL_CloseConnection();
    NET_CloseSocket(server_end);
    CL_EstablishConnection("local");
    server_end = NET_AcceptNewConnection();
}

void ClientFixture::Join() {
    Connect();
    Receive(SignOn());
    // One call lets the client write once and then empties the connection. The second gives it
    // another turn to write after the first batch has been read.
    TakeSent();
    TakeSent();
    TakeOutput();
}

void ClientFixture::Send(const ByteWriter& message) {
    // The message has to fit in NET_MAX_MESSAGE bytes.
    MessageBuffer<NET_MAX_MESSAGE> buffer;
    SZ_AppendBytes(buffer, message.bytes);
    NET_SendMessage(server_end, buffer);
}

void ClientFixture::Receive(const ByteWriter& message) {
    Send(message);
    CL_ReadFromServer();
}

std::string ClientFixture::TakeSent() {
    // The client writes before the test reads, so its answer to a message it has just received is
    // part of this result.
    CL_WriteToServer();
    std::string sent;
    const auto received = [](NetResult result) {
        return result == NetResult::Reliable || result == NetResult::Unreliable;
    };
    // NET_GetMessage leaves each message in the shared net_incoming, so it is copied out before
    // the next call. Messages are joined with nothing between them, and a result other than
    // Reliable or Unreliable ends the loop.
    while (received(NET_GetMessage(server_end)))
        sent += AsText(net_incoming.Contents());
    return sent;
}
