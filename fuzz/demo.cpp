// Fuzzes demo files, and through them everything that a server can send, up to the placing of the camera.
#include "fuzzer.h"

#include "client/client.h"
#include "client/hud/center_print.h"
#include "client/view.h"
#include "core/command.h"
#include "core/host_state.h"
#include "support/client_fixture.h"

#include <optional>

using formats::ByteWriter;

namespace {

// Plays each input as a demo through the client's own steps, from reading messages to computing
// the view. One client is made at setup and serves every input, so each run has to close its
// connection before the next. The seed is a short demo whose frames carry many kinds of message,
// each of which the fuzzer can then vary.
constexpr int MAX_FRAMES = 20;

std::optional<ClientFixture> client;

Bytes GameFrame(float time) {
    ByteWriter message;
    message.U8(svc_time).F32(time).U8(svc_clientdata).I16(0).I32(1).I16(100).Zeros(6);
    message.U8(0x83).U8(0x24).U8(2).U8(ClientFixture::PLAYER_MODEL).U8(0xFF).I16(80);
    message.U8(svc_sound).U8(3).U8(255).U8(64).I16(8).U8(1).Zeros(6).U8(svc_damage).U8(5).U8(5).Zeros(6);
    message.U8(svc_temp_entity).U8(TE_BOLT1).I16(1).Zeros(6).I16(800).Zeros(4).U8(svc_particle).Zeros(9).U8(9).U8(9);
    message.U8(svc_spawnstatic2).U8(ClientFixture::PLAYER_MODEL).Zeros(13).U8(svc_updatecolors).U8(1).U8(0x4D);
    message.U8(svc_showlmp).String("a").String("gfx/a.lmp").I16(1).I16(2).U8(svc_lightstyle).U8(1).String("az");
    return message.U8(svc_centerprint).String("/N55a\nb").bytes;
}

} // namespace

void Fuzz_Setup() {
    client.emplace(std::vector<std::string>{"-nojoy"});
    host_frame_seconds = 0.1;
}

std::vector<Bytes> Fuzz_Seeds() {
    return {ClientFixture::Demo({ClientFixture::SignOn().bytes, GameFrame(1.1f), GameFrame(1.2f), {svc_disconnect}})};
}

void Fuzz_One(ByteSpan input) {
    client->AddFile("input.dem", input);
    Cmd_RunLine("timedemo input");
    try {
        // The cap bounds the time spent on one input, and a demo that disconnects ends the loop
        // sooner. The frame number advances with each turn, as it would in the host's loop.
        for (int frame = 0; frame < MAX_FRAMES && CL_IsConnected(); frame++, host_frame_number++) {
            CL_WriteToServer();
            CL_ReadFromServer();
            V_ComputeView();
            SCR_UpdateCenterMessage();
        }
    } catch (const HostError&) {
    } catch (const EndGame&) {
    }
    // Reached after the two expected errors as well as after a normal end; any other exception
    // leaves the function and counts as a finding.
    CL_CloseConnection();
    client->TakeOutput();
}
