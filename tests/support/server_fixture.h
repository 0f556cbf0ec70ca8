// A server that runs levels made of a built map and a built program, with clients in the same process.
#pragma once

#include "core/error.h"
#include "formats/map/map.h"
#include "formats/program/program.h"
#include "server/progs/progs.h"
#include "server/server.h"
#include "support/core_fixture.h"

#include <deque>

constexpr Vec3 PLAYER_MINS{-16, -16, -24}, PLAYER_MAXS{16, 16, 32};

// The far end of a connection that loses nothing and is never busy.
struct TestClient {
    void Send(ByteSpan message) { to_server.emplace_back(message.begin(), message.end()); }
    void SendCommand(std::string_view line);
    void SendMove(MoveCommand move, Vec3 view_angles = {}, int buttons = 0, int impulse = 0);

    // The reliable messages since the last call, joined.
    std::string TakeReliable();

    // While it is connected.
    ClientSlot& Slot() const;
    edict& Player() const { return *Slot().player; }

    zsocket* socket = nullptr; // the server's end; null before it is accepted and after it is closed
    std::deque<Bytes> to_server;
    std::vector<Bytes> reliable;
    MessageBuffer<MAX_DATAGRAM> frame; // the last unreliable message
};

// The server, the virtual machine and the host's commands. A process makes one, which can run any number of levels.
class ServerFixture : public CoreFixture {
public:
    static constexpr double TICK_SECONDS = 0.05;

    // Without "-dedicated" the server believes in a local client, whose calls end in server_hooks.
    explicit ServerFixture(std::vector<std::string> args = {"-dedicated", "4"});
    ~ServerFixture();

    // An empty room, 1024 units square and 256 high, whose floor is at height 0 around the origin.
    static formats::Map Room();

    // Puts a player of the usual size and 100 health on the floor at the origin, walking. A test may set another
    // put_in_server_function.
    static formats::progs::Program Game(formats::progs::SystemSet set = formats::progs::SystemSet::Standard);

    // Every level needs the player's model, so the map gets one more entity, and the program a spawn function for it
    // that precaches "progs/player.mdl" and frees the entity again.
    void AddMap(std::string_view name, formats::Map map) const;
    void SetProgram(formats::progs::Program program) const;

    // Both of the above, and then runs the map as the level "test".
    void Start(formats::Map map = Room(), formats::progs::Program program = Game());

    void Tick(int count = 1);

    // A client that has been sent the level's information, and one that has gone on into the game.
    TestClient& Connect();
    TestClient& Join(std::string_view name = "player");

    // Takes a connected client through the sign-on, as after a level change.
    void SignOn(TestClient& client);

    // Sends a command, and returns the client's reliable messages of the next tick.
    std::string Command(TestClient& client, std::string_view line);

    // Closes every connection and forgets the clients.
    void Stop();

    // The first entity of a class; throws when there is none.
    static edict& Find(std::string_view classname);

    // A new linked entity that shows the player's model.
    static edict& AddBox(Vec3 origin, MoveType move_type, Solid solid = Solid::Box, Vec3 mins = PLAYER_MINS,
                         Vec3 maxs = PLAYER_MAXS);
};

// The switches with -nolan added.
std::vector<std::string> WithoutLan(std::vector<std::string> args);

// An MDL file as large as a player.
Bytes OneTriangleModel();
