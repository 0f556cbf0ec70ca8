// A server brought up for a test, and the network driver through which its clients reach it.
#include "support/server_fixture.h"

#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "formats/alias_model.h"
#include "host/commands.h"
#include "host/host.h"
#include "net/driver.h"
#include "resources/model.h"
#include "server/collision.h"
#include "server/hooks.h"
#include "server/level.h"
#include "world/cvars.h"
#include "world/roll.h"

#include <utility>

namespace progs = formats::progs;

namespace {

// Runs the server inside the test process and replaces the network with queues in memory. Each
// connected socket belongs to one TestClient in `clients`: what a test sends waits in to_server
// until Receive hands it to the server, and what the server sends lands in reliable or frame.
// Accept gives sockets to clients in the order in which Connect added them. The constructor sets
// up the engine and installs the driver, Start writes a map and a program and spawns the level,
// and from then on a test moves the server along with Tick, directly or through Connect, SignOn
// and Command.
constexpr const char* PLAYER_MODEL = "progs/player.mdl";
constexpr const char* SETUP_CLASS = "fixture_setup";

// A deque, because adding at its end leaves references to the older elements valid, and Connect
// hands such references to tests. They die when Stop clears it.
std::deque<TestClient> clients;
// The index of the next client to get a socket. It has to return to 0 whenever `clients` is
// cleared.
size_t accepted_count = 0;

// Some client must hold this socket. The driver's close_socket sets the client's pointer to null,
// so a socket cannot be looked up once it is closed.
TestClient& PeerOf(const zsocket& socket) {
    return *std::find_if(clients.begin(), clients.end(),
                         [&](const TestClient& peer) { return peer.socket == &socket; });
}

zsocket* Accept();

// Gives out one message a call, oldest first, and reports each as reliable, even a movement.
NetResult Receive(zsocket& socket) {
    std::deque<Bytes>& queue = PeerOf(socket).to_server;
    if (queue.empty())
        return NetResult::Nothing;
    SZ_Reset(net_incoming);
    SZ_AppendBytes(net_incoming, queue.front());
    queue.pop_front();
    return NetResult::Reliable;
}

bool SendReliable(zsocket& socket, ByteSpan message) {
    PeerOf(socket).reliable.emplace_back(message.begin(), message.end());
    return true;
}

// A new frame overwrites the last one, while reliable messages pile up until they are taken or
// cleared.
bool SendUnreliable(zsocket& socket, ByteSpan message) {
    sizebuf& frame = PeerOf(socket).frame;
    SZ_Reset(frame);
    SZ_AppendBytes(frame, message);
    return true;
}

// Clients arrive only through Accept, as connect returns null. Closing a socket leaves its
// TestClient in place, so a test can still read the messages that came before the end.
const NetworkDriver test_driver{
    .start = [] { return true; },
    .stop = [] {},
    .set_listening = [](bool) {},
    .find_hosts = [](bool) {},
    .connect = [](std::string_view) -> zsocket* { return nullptr; },
    .accept_new = Accept,
    .refuse_new = [](std::string_view) {},
    .close_socket = [](zsocket& socket) { PeerOf(socket).socket = nullptr; },
    .receive = Receive,
    .send_reliable = SendReliable,
    .send_unreliable = SendUnreliable,
    .reliable_ready = [](zsocket&) { return true; },
};

// Takes one waiting client a call, and returns null when none waits. The socket is stored in the
// client before the server gets it, so PeerOf can find it from the first message on.
zsocket* Accept() {
    return accepted_count < clients.size() ? clients[accepted_count++].socket = NET_AllocSocket(test_driver) : nullptr;
}

} // namespace

std::vector<std::string> WithoutLan(std::vector<std::string> args) {
    args.emplace_back("-nolan");
    return args;
}

// Two vertices are opposite corners of the player's box and the third lies inside it, so the
// bounds of the pose are exactly that box.
Bytes OneTriangleModel() {
    const formats::Pose pose{"stand", {{PLAYER_MINS}, {PLAYER_MAXS}, {Vec3{}}}};
    return formats::WriteMdl({.skins = {{{formats::IndexedImage(4, 4)}}},
                              .skin_points = {{0, 0}, {3, 0}, {0, 3}},
                              .triangles = {{{0, 1, 2}}},
                              .frames = {{{pose}}}});
}

void TestClient::SendCommand(std::string_view line) {
    MessageBuffer<MAX_MSGLEN> message;
    SZ_PutByte(message, clc_stringcommand);
    SZ_PutString(message, line);
    Send(message.Contents());
}

void TestClient::SendMove(MoveCommand move, Vec3 view_angles, int buttons, int impulse) {
    MessageBuffer<128> message;
    SZ_PutByte(message, clc_movement);
    SZ_PutFloat(message, static_cast<float>(sv_state.time));
    // The angles must have the encoding that the server expects under the present setting of
    // impaim.
    for (int axis = 0; axis < 3; axis++)
        (impaim.IsOn() ? SZ_PutFloat : SZ_PutAngle)(message, view_angles[axis]);
    // The cast drops fractions, so a speed of 200.9 is sent as 200.
    for (const float speed : {move.forward_move, move.side_move, move.up_move})
        SZ_PutShort(message, static_cast<int>(speed));
    SZ_PutByte(message, buttons);
    SZ_PutByte(message, impulse);
    Send(message.Contents());
}

std::string TestClient::TakeReliable() {
    std::string joined;
    for (const Bytes& message : std::exchange(reliable, {}))
        joined += AsText(message);
    return joined;
}

// Matching the socket alone is not enough: a client without a connection has a null socket, which
// could equal that of an unused slot.
ClientSlot& TestClient::Slot() const {
    for (ClientSlot& slot : SV_Slots()) {
        if (slot.active && slot.socket == socket)
            return slot;
    }
    throw std::logic_error("the client is not connected");
}

ServerFixture::ServerFixture(std::vector<std::string> args) : CoreFixture(WithoutLan(std::move(args))) {
    Host_ConnectHooks();
    // Comes after Host_ConnectHooks, so nothing which that call may have put in server_hooks stays
    // there.
    server_hooks = {};
    Host_RegisterCommands();
    Host_SetupClientSlots();
    PR_RegisterCommands();
    Mod_Setup();
    NET_Init();
    // The table keeps only the address, so the driver has to be an object that lives as long as
    // the process.
    net_driver_table.push_back(&test_driver);
    SV_Setup();
    Cvar_RegisterVariables({&cl_rollspeed, &cl_rollangle});
    // Taken after the setup above, so that what it allocated on the hunk lies below the mark.
    host_hunk_mark = Hunk_LowUsed();

    AddFile(PLAYER_MODEL, OneTriangleModel());
    TakeOutput();
}

ServerFixture::~ServerFixture() {
    Host_ShutdownServer(false);
}

formats::Map ServerFixture::Room() {
    formats::Map map;
    map.AddRoom({-512, -512, 0}, {512, 512, 256});
    return map;
}

progs::Program ServerFixture::Game(progs::SystemSet set) {
    using namespace progs;
    Program program(set);
    // Colormap 1 stands at y = 0 and colormap 3 at y = 128; boxes 32 wide thus keep a gap of 32.
    // The height is 1 + 24 = 25, which leaves the bottom of the box one unit above the floor. The
    // bounds are set after the model, so they hold whatever assigning the model does to them.
    const auto put_in_server = program.Define("PutTestPlayerInServer", [] {
        self[field::classname] = "player";
        self[field::health] = 100;
        self[field::move_type] = MoveType::Walk;
        self[field::solid] = Solid::SlideBox;
        self[field::flags] = FLAG_CLIENT;
        self[field::view_offset] = Vec3{0, 0, DEFAULT_VIEW_HEIGHT};
        builtin::AssignModel(self, PLAYER_MODEL);
        builtin::SetBounds(self, PLAYER_MINS, PLAYER_MAXS);
        // Side by side, so that players are not stuck in each other.
        builtin::PlaceEntity(self, Vector(0, (self[field::colormap] - 1) * 64, 1 - PLAYER_MINS.z));
    });
    program.Set(global::put_in_server_function, put_in_server);
    return program;
}

void ServerFixture::AddMap(std::string_view name, formats::Map map) const {
    map.entities.emplace_front().Set("classname", SETUP_CLASS);
    AddFile("maps/" + std::string(name) + ".bsp", formats::BuildMap(map).bsp);
}

void ServerFixture::SetProgram(progs::Program program) const {
    // The function bears the class name of the entity that AddMap puts in front of the others,
    // which is how the level comes to run it. Without it the model would not be precached for
    // players or AddBox.
    program.Define(SETUP_CLASS, [] {
        progs::builtin::PrecacheModel(PLAYER_MODEL);
        progs::builtin::FreeEntity(progs::self);
    });
    AddFile("game.dat", program.Build());
}

void ServerFixture::Start(formats::Map map, progs::Program program) {
    AddMap("test", std::move(map));
    SetProgram(std::move(program));
    // Start may be called while a level runs; this ends that level, and TestClient references from
    // before become invalid.
    Stop();
    SpawnServer("test");
}

// Twenty ticks make one second of game time. A count of zero or less does nothing.
void ServerFixture::Tick(int count) {
    while (count-- > 0) {
        host_frame_seconds = TICK_SECONDS;
        host_real_seconds += TICK_SECONDS;
        Host_RunServerTick();
    }
}

TestClient& ServerFixture::Connect() {
    TestClient& client = clients.emplace_back();
    Tick();
    return client;
}

TestClient& ServerFixture::Join(std::string_view name) {
    TestClient& client = Connect();
    // Queued ahead of the sign-on commands, so the server reads the name before the player enters
    // the game.
    client.SendCommand("name " + Com_AsOneWord(name));
    SignOn(client);
    return client;
}

void ServerFixture::SignOn(TestClient& client) {
    for (const char* command : {"prespawn", "spawn", "begin"}) {
        client.SendCommand(command);
        // At least one tick must pass before signon_sent is looked at, or the command would still
        // be unread. If the server drops the client meanwhile, Slot throws and so ends the loop.
        do
            Tick();
        while (client.Slot().signon_sent);
    }
}

std::string ServerFixture::Command(TestClient& client, std::string_view line) {
    client.reliable.clear();
    client.SendCommand(line);
    Tick();
    return client.TakeReliable();
}

void ServerFixture::Stop() {
    // Must come before the clients are cleared, because closing a connection looks up its client
    // through PeerOf.
    Host_ShutdownServer(false);
    clients.clear();
    accepted_count = 0;
}

edict& ServerFixture::Find(std::string_view classname) {
    for (edict& entity : ED_InUse()) {
        if (entity.fields.classname == classname)
            return entity;
    }
    throw std::logic_error("no entity of the class " + std::string(classname));
}

edict& ServerFixture::AddBox(Vec3 origin, MoveType move_type, Solid solid, Vec3 mins, Vec3 maxs) {
    edict& entity = ED_Alloc();
    EdictFields& fields = entity.fields;
    fields.model = PR_LendString(PLAYER_MODEL);
    fields.model_index = static_cast<float>(SV_ModelIndex(PLAYER_MODEL));
    fields.origin = origin;
    fields.move_type = move_type;
    fields.solid = solid;
    fields.mins = mins;
    fields.maxs = maxs;
    fields.size = maxs - mins;
    // Comes last, so that the entity is linked with its final origin, bounds and solidity.
    SV_AttachEdict(entity);
    return entity;
}
