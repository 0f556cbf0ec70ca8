// Whatever a client sends, the server goes on and the other client stays connected: no error is caught here.
#include "fuzzer.h"

#include "support/server_fixture.h"

namespace {

// The first byte of an input holds these; the rest is one message.
enum Situation { SIGNED_ON = 0x1, COOP = 0x2, FLOAT_ANGLES = 0x4 };

ServerFixture* server = nullptr;

} // namespace

void Fuzz_Setup() {
    static ServerFixture fixture;
    server = &fixture;
    server->Start();
}

std::vector<Bytes> Fuzz_Seeds() {
    TestClient client;
    client.SendMove({200, -100, 50}, {10, 20, 30}, BUTTON_JUMP, 3);
    for (const char* line :
         {"status", "god", "notarget", "fly", "noclip", "name \"a b\"", "say \"hi\"", "say_team hi", "tell other hi",
          "color 3 4", "kill", "pause", "prespawn", "spawn", "begin", "kick # 2 bye", "ping", "give n 5"})
        client.SendCommand(line);
    std::vector<Bytes> seeds(client.to_server.begin(), client.to_server.end());
    for (Bytes& seed : seeds)
        seed.insert(seed.begin(), SIGNED_ON | COOP);
    return seeds;
}

void Fuzz_One(ByteSpan input) {
    if (input.empty() || input.size() > NET_MAX_MESSAGE)
        return;
    const bool cooperative = input[0] & COOP;
    server->Stop();
    server->Run(Com_Format("%s 1; impaim %i; map test", cooperative ? "coop" : "deathmatch", input[0] & FLOAT_ANGLES));
    const TestClient& other = server->Join("other");
    TestClient& sender = input[0] & SIGNED_ON ? server->Join() : server->Connect();

    sender.Send(input.subspan(1));
    server->Tick(3);
    // Outside deathmatch a player may kick another.
    if (!sv_state.active || (!other.socket && !cooperative))
        throw std::logic_error("a client harmed the server or another client");
}
