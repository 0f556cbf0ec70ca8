// The client's start-up, its connection, and its steps of the frame.
#include "client/client.h"

#include "client/controls/buttons.h"
#include "client/controls/input.h"
#include "client/cvar_script.h"
#include "client/cvars.h"
#include "client/demo.h"
#include "client/menu/scripted_menu.h"
#include "client/parse.h"
#include "client/relink.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/paths.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "effects/beams.h"
#include "effects/temp_entities.h"
#include "renderer/cvars.h"
#include "resources/model.h"
#include "server/level.h"
#include "server/server.h"
#include "sound/sound.h"
#include "world/scene.h"

#include <algorithm>
#include <utility>

namespace {

cvar autofovmax{"autofovmax", "50", CVAR_ARCHIVE};

constexpr size_t MAX_NAME_LENGTH = 15; // what a server keeps of a name

// Nothing comes back to say that it arrived, so it goes more than once: one lost packet must not leave the player on
// the server. The server ends the connection at the first copy, and the rest find it closed.
constexpr int GOODBYE_COPIES = 3;

double last_sent_seconds = 0; // real time of the last reliable message or keep-alive

// The answers to the sign-on in the message, as ranges of it. They are for one level only, while what the player
// said waits for the server of whatever level comes.
std::vector<std::pair<int, int>> signon_replies;

void EmptyMessage() {
    SZ_Reset(cl_persist.message);
    signon_replies.clear();
}

void DropSignonReplies() {
    sizebuf& message = cl_persist.message;
    for (auto reply = signon_replies.rbegin(); reply != signon_replies.rend(); ++reply) {
        const auto [start, end] = *reply;
        std::shift_left(message.storage.begin() + start, message.storage.begin() + message.length, end - start);
        message.length -= end - start;
    }
    signon_replies.clear();
}

// A server can make its client run any number of commands, so a full message must not be fatal.
void QueueStringCommand(std::string_view text) {
    constexpr int COMMAND_BYTE_AND_NUL = 2;
    if (std::ssize(text) + COMMAND_BYTE_AND_NUL > cl_persist.message.Room())
        return Con_Write("Command dropped: too much text for the server\n");
    SZ_PutByte(cl_persist.message, clc_stringcommand);
    SZ_PutString(cl_persist.message, text);
}

void QueuePlayerSetup() {
    const int colors = Com_TruncateToInt(cl_color.value);
    // The name's setting may be as long as a line, and its whole text would crowd the rest out of the message.
    const std::string name = Com_Quotable(cl_name.text).substr(0, MAX_NAME_LENGTH);
    QueueStringCommand(Com_Format("name \"%s\"\n", name.c_str()));
    QueueStringCommand(Com_Format("color %i %i\n", colors >> 4, colors & 15));
    QueueStringCommand(Com_Format("spawn %s", cl_persist.spawn_parameters.c_str()));
}

void SayGoodbye() {
    Con_DevWrite("Sending clc_disconnect\n");
    EmptyMessage();
    SZ_PutByte(cl_persist.message, clc_disconnect);
    for (int copy = 0; copy < GOODBYE_COPIES; copy++)
        NET_SendUnreliable(cl_persist.connection, cl_persist.message);
    EmptyMessage();
}

// Out of the game the client may have nothing to say for long, as while the server waits for its next level, and a
// server drops a client that it has not heard from for net_messagetimeout. An empty message is read past by any.
void KeepConnectionAlive() {
    if (cl_persist.signon == SIGNON_COMPLETE || cl_persist.demo_playback ||
        host_real_seconds - last_sent_seconds < NET_KeepAliveSeconds())
        return;
    last_sent_seconds = host_real_seconds;
    NET_SendUnreliable(cl_persist.connection, MessageBuffer<1>());
}

void CL_EntitiesCommand() {
    for (int number = 0; number < cl.entity_count; number++) {
        const ClientEntity& entity = client_entities[static_cast<size_t>(number)];
        Con_Write("%3i:", number);
        if (!entity.model) {
            Con_Write("EMPTY\n");
            continue;
        }
        const Vec3 origin = entity.origin, angles = entity.angles;
        Con_Write("%s:%2i  (%5.1f,%5.1f,%5.1f) [%5.1f %5.1f %5.1f]\n", entity.model->name.c_str(), entity.frame,
                  origin.x, origin.y, origin.z, angles.x, angles.y, angles.z);
    }
}

// Leaves the cvars' texts alone, so the fog of one level does not reach config.cfg.
void CL_FogCommand() {
    if (Cmd_ArgCount() == 1)
        return Con_Write("\"fog\" is \"%f %f %f\"\n", gl_fogred.value, gl_foggreen.value, gl_fogblue.value);
    gl_fogenable.value = 1;
    int word = 1;
    for (cvar* channel : {&gl_fogred, &gl_foggreen, &gl_fogblue})
        channel->value = Com_ParseFloat(Cmd_Arg(word++));
}

// Accepted, so that scripts which use it run without complaint.
void CL_TraceposCommand() {}

void CL_ViewposCommand() {
    const auto whole = [](Vec3 v) {
        return Com_Format("%i %i %i", Com_TruncateToInt(v.x), Com_TruncateToInt(v.y), Com_TruncateToInt(v.z));
    };
    Con_Write("Viewpos: (%s) %s\n", whole(CL_ViewEntity().origin).c_str(), whole(cl.view_angles).c_str());
}

void CL_MapnameCommand() {
    constexpr std::string_view FOLDER = "maps/";
    std::string_view name = cl.world_model ? cl.world_model->name.view() : "";
    name.remove_prefix(std::min(name.size(), FOLDER.size()));
    Con_Write("\"mapname\" is \"%s\"\n", std::string(COM_CutExtension(name)).c_str());
}

} // namespace

void CL_Setup() {
    CL_RegisterInputCommands();
    CL_PrecacheTempEntityAssets();
    Cvar_RegisterVariables({&cl_name, &cl_color, &cl_upspeed, &cl_forwardspeed, &cl_backspeed, &cl_sidespeed});
    Cvar_RegisterVariables({&cl_movespeedkey, &cl_yawspeed, &cl_pitchspeed, &cl_anglespeedkey, &cl_shownet});
    Cvar_RegisterVariables({&cl_nolerp, &cl_grenclassic, &lookspring, &lookstrafe, &sensitivity, &in_mlook});
    Cvar_RegisterVariables({&m_pitch, &m_yaw, &m_forward, &m_side, &autofovmax, &mod_predator, &mod_lsig, &mod_focus});
    Cvar_RegisterVariables({&mod_extendedparticle, &mod_showlight, &mod_cityofangels, &r_autofluor, &mod_progs});
    Cmd_AddCommands({
        {"entities", CL_EntitiesCommand},
        {"disconnect", CL_DisconnectCommand},
        {"record", CL_RecordCommand},
        {"stop", CL_StopRecordCommand},
        {"playdemo", CL_PlaydemoCommand},
        {"timedemo", CL_TimedemoCommand},
        {"fog", CL_FogCommand},
        {"tracepos", CL_TraceposCommand},
        {"viewpos", CL_ViewposCommand},
        {"mapname", CL_MapnameCommand},
    });
    Cvar_RegisterScriptCommands();
    XMenu_Setup();
}

void CL_ResetState() {
    if (!sv_state.active)
        Host_ReleaseLevelMemory();
    CL_ClearScene();
    CL_ClearEffects();
    DropSignonReplies();
}

void CL_EstablishConnection(std::string_view host) {
    if (cl_persist.state == ConnectionState::Dedicated || cl_persist.demo_playback)
        return;
    const std::string name(host);
    CL_CloseConnection();
    cl_persist.connection = NET_OpenConnection(name);
    if (!cl_persist.connection)
        Host_Error("CL_Connect: connect failed\n");
    Con_DevWrite("CL_EstablishConnection: connected to %s\n", name.c_str());
    cl_persist.demo_index = DEMO_LOOP_OFF;
    cl_persist.state = ConnectionState::Connected;
    cl_persist.signon = SIGNON_NONE;
}

void CL_CloseConnection() {
    cl_persist.connection_number++;
    S_SilenceAll();
    if (cl_persist.demo_playback) {
        CL_EndDemoPlayback();
    } else if (CL_IsConnected()) {
        CL_EndDemoRecording();
        SayGoodbye();
        NET_CloseSocket(std::exchange(cl_persist.connection, nullptr));
        cl_persist.state = ConnectionState::Disconnected;
        Host_ShutdownServer(false);
    }
    cl_persist.timedemo = false;
    cl_persist.signon = SIGNON_NONE;
    // At once: a frame abandoned for the lost connection draws nothing, and the keys typed next are for the console.
    con_forced_up = true;
}

void CL_DisconnectCommand() {
    CL_CloseConnection();
    Host_ShutdownServer(false);
    SCR_LeaveLoadingScreen();
}

void CL_SignonReply() {
    Con_DevWrite("CL_SignonReply: %i\n", cl_persist.signon);
    const int start = cl_persist.message.length;
    switch (cl_persist.signon) {
    case SIGNON_LEVEL:
        QueueStringCommand("prespawn");
        Con_DevWrite("prespawn fase...\n");
        break;
    case SIGNON_BASELINES:
        QueuePlayerSetup();
        Con_DevWrite("spawn fase...\n");
        break;
    case SIGNON_SPAWNED:
        QueueStringCommand("begin");
        Cache_ReportSize();
        Con_DevWrite("Cache report...\n");
        break;
    case SIGNON_COMPLETE:
        SCR_LeaveLoadingScreen();
        Con_DevWrite("Loading plaque...\n");
        break;
    }
    if (cl_persist.message.length != start)
        signon_replies.emplace_back(start, cl_persist.message.length);
}

void CL_ReadFromServer() {
    cl.old_time = cl.time;
    cl.time += host_frame_seconds;
    while (CL_IsConnected()) {
        const NetResult result = CL_GetMessage();
        if (result == NetResult::Failed)
            Host_Error("CL_ReadFromServer: lost server connection");
        if (result == NetResult::Nothing)
            break;
        cl.last_message_time = host_real_seconds;
        CL_ParseServerMessage();
    }
    if (cl_shownet.IsOn())
        Con_Write("\n");
    CL_LinkVisibleEntities();
    CL_UpdateBeams();
}

void CL_WriteToServer() {
    if (!CL_IsConnected())
        return;
    if (cl_persist.signon == SIGNON_COMPLETE) {
        MoveCommand move = CL_BuildMoveCommand();
        IN_ApplyAll(move);
        CL_SendMove(move);
    }
    KeepConnectionAlive();
    if (!cl_persist.demo_playback && cl_persist.message.length != 0) {
        if (!NET_ReliableReady(cl_persist.connection))
            return Con_DevWrite("CL_WriteToServer: can't send\n");
        if (!NET_SendMessage(cl_persist.connection, cl_persist.message))
            Host_Error("CL_WriteToServer: lost server connection");
        last_sent_seconds = host_real_seconds;
    }
    EmptyMessage();
}

void Cmd_SendToServer() {
    const std::string& name = Cmd_Arg(0);
    if (!CL_IsConnected())
        return Con_Write("Can't \"%s\", not connected\n", name.c_str());
    Con_DevWrite("Sending cmd '%s' to server...\n", name.c_str());
    if (cl_persist.demo_playback)
        return;
    const std::string prefix = Com_EqualsNoCase(name, "cmd") ? "" : name + " ";
    QueueStringCommand(prefix + (Cmd_ArgCount() > 1 ? Cmd_ArgString() : "\n"));
}
