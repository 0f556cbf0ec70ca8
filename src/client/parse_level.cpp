// Reads the level's information, and loads its models and sounds while keeping the connection alive.
#include "client/parse_level.h"

#include "client/client.h"
#include "client/demo.h"
#include "core/console.h"
#include "core/error.h"
#include "core/memory/hunk.h"
#include "platform/clock.h"
#include "renderer/renderer.h"
#include "resources/model.h"
#include "server/server.h"
#include "sound/sound.h"
#include "world/scene.h"

namespace {

// Reads the description of a new level and loads everything it names. CL_ReadServerInfo resets the
// client, reads the header and both name lists to their end, and only then starts loading. After
// each file CL_KeepaliveMessage takes in what the server sent and now and then sends a nop, so a
// long load doesn't look like a dead connection. Receiving overwrites net_incoming, so
// IncomingMessageScope saves the message being parsed and its cursor around anything that may
// receive.
constexpr double KEEPALIVE_SECONDS = 5;
constexpr size_t MAX_PRECACHE_NAME = 254;
constexpr size_t RULE_LENGTH = 35;

// Puts the message being parsed back, after others have been received over it.
class IncomingMessageScope {
public:
    IncomingMessageScope() = default;
    // A copy would restore the message a second time, perhaps after parsing has moved on.
    IncomingMessageScope(const IncomingMessageScope&) = delete;
    IncomingMessageScope& operator=(const IncomingMessageScope&) = delete;
    ~IncomingMessageScope() {
        net_incoming = message;
        inmsg_cursor = cursor;
        inmsg_overrun = overrun;
    }

private:
    // The saving happens in these initializers, so the scope must be created before anything is
    // received.
    MessageBuffer<NET_MAX_MESSAGE> message = net_incoming;
    int cursor = inmsg_cursor;
    bool overrun = inmsg_overrun;
};

// CL_GetMessage swallows the server's own keepalives, and nothing else is due now.
void DrainKeepalives() {
    const IncomingMessageScope parsed_message;
    // Anything but silence is an error here, because a real message would be lost when the scope
    // restores the old one.
    switch (CL_GetMessage()) {
    case NetResult::Nothing: return;
    case NetResult::Reliable: Host_Error("CL_KeepaliveMessage: received a message");
    case NetResult::Unreliable: Host_Error("CL_KeepaliveMessage: datagram wasn't a nop");
    case NetResult::Failed: Host_Error("CL_KeepaliveMessage: CL_GetMessage failed");
    }
}

void CL_KeepaliveMessage() {
    static double last_sent = 0;
    // With a local server or a demo there is no remote side waiting to hear from this client.
    if (sv_state.active || cl_persist.demo_playback)
        return;
    DrainKeepalives();
    // Incoming traffic is drained on every call, but sending waits for the interval: after a nop
    // at 100, a call at 103 sends nothing and one at 105 does. If the connection isn't ready,
    // last_sent stays as it was and the next call tries again.
    if (Sys_Seconds() - last_sent < KEEPALIVE_SECONDS || !NET_ReliableReady(cl_persist.connection))
        return;
    last_sent = Sys_Seconds();
    Con_Write("--> client to server keepalive\n");
    MessageBuffer<1> nop;
    SZ_PutByte(nop, clc_nop);
    NET_SendMessage(cl_persist.connection, nop);
}

void ReadLevelHeader() {
    if (const int version = InMsg_Long(); version != PROTOCOL_VERSION)
        Host_Error("Server returned version %i, not %i", version, PROTOCOL_VERSION);
    const int max_clients = InMsg_Byte();
    // Checked before it is stored, since the player numbers and colormaps of later messages are
    // checked against it.
    if (max_clients < 1 || max_clients > MAX_CLIENTS)
        Host_Error("Bad maxclients (%u) from server", static_cast<unsigned>(max_clients));
    cl.max_clients = max_clients;
    cl.game_type = InMsg_Byte();
    cl.level_name = InMsg_String();
    Con_Write("\n\n\x1D%s\x1F\n\n", std::string(RULE_LENGTH, '\x1E').c_str());
    Con_Write("\x02%s\n", cl.level_name.c_str());
}

// Entry i has the precache index i + 1.
std::vector<std::string> ReadPrecacheNames(const char* kind, size_t table_size) {
    std::vector<std::string> names;
    // An empty name ends the list.
    for (std::string name = InMsg_String(); !name.empty(); name = InMsg_String()) {
        // Slot 0 is left free, so a table of 4 takes 3 names, in slots 1 to 3. The check comes
        // before the name is added.
        if (names.size() + 1 == table_size)
            Host_Error("Server sent too many %s precaches", kind);
        names.push_back(name.substr(0, MAX_PRECACHE_NAME));
    }
    return names;
}

void LoadModels(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); i++) {
        cl.precached_models[i + 1] = Mod_LoadByName(names[i]);
        // A missing model ends the connection attempt here, while sounds are stored without such a
        // check.
        if (!cl.precached_models[i + 1])
            Host_Error("Model %s not found", names[i].c_str());
        CL_KeepaliveMessage();
    }
}

void LoadSounds(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); i++) {
        cl.precached_sounds[i + 1] = S_RegisterSound(names[i]);
        CL_KeepaliveMessage();
    }
}

void LoadPrecaches() {
    const std::vector<std::string> models = ReadPrecacheNames("model", MAX_MODELS);
    const std::vector<std::string> sounds = ReadPrecacheNames("sound", MAX_SOUNDS);
    try {
        // Both lists are gone through completely before anything is loaded, so that what the level
        // needs is marked before loading asks for memory.
        for (const std::string& name : models)
            Mod_TouchByName(name);
        for (const std::string& name : sounds)
            S_KeepCached(name);
        LoadModels(models);
        LoadSounds(sounds);
    } catch (const FatalError& error) {
        // A server may ask for more than the tables or the memory hold.
        Host_Error("%s", error.what());
    }
}

} // namespace

bool CL_ReadServerInfo() {
    Con_DevWrite("Serverinfo packet received.\n");
    // Must come first, because the header and the precaches are written into the fresh state.
    CL_ResetState();
    ReadLevelHeader();
    LoadPrecaches();

    // Index 1 holds the first model named. An empty list leaves it null, so that is tested before
    // the type.
    Model* world = cl.precached_models[1];
    if (!world || world->type != ModelType::Brush || world->brush.IsSubmodel())
        Host_Error("The server's first model is not a map");
    // Entity 0 is the world itself and gets its model here rather than from an update.
    cl.world_model = client_entities[0].model = world;

    // R_BeginMap can run commands that receive messages. On return the old message is put back, so
    // the parser can go on behind svc_serverinfo.
    const IncomingMessageScope parsed_message;
    if (!R_BeginMap())
        return false;
    Hunk_Check();
    host_noclip_on = false;
    return true;
}
