// Loads a damaged save game, and plays on from it.
#include "fuzzer.h"

#include "support/server_fixture.h"

namespace {

ServerFixture* server = nullptr;

} // namespace

void Fuzz_Setup() {
    using namespace formats::progs;
    Program game = ServerFixture::Game(SystemSet::Enhanced);
    game.Define("lift", [] {
        self[field::solid] = Solid::Brush;
        self[field::move_type] = MoveType::Pusher;
        self[field::velocity] = Vec3{0, 0, 10};
        self[field::think] = Function("Reverse", [] { self[field::velocity] *= -1; });
        self[field::next_think] = 1;
        builtin::AssignModel(self, self[field::model]);
    });
    formats::Map map = ServerFixture::Room();
    map.AddBrushEntity("lift", formats::BoxBrush({100, -50, 0}, {200, 50, 16}));

    static ServerFixture fixture({"-dedicated", "1"});
    server = &fixture;
    server->Start(map, std::move(game));
    server->Join();
    server->AddBox({150, 0, 50}, MoveType::Step);
    server->AddBox({-150, 0, 200}, MoveType::Bounce);
    server->Run("save seed");
}

std::vector<Bytes> Fuzz_Seeds() {
    const std::string text = server->ReadFile("seed.sav");
    return {Bytes(text.begin(), text.end())};
}

void Fuzz_One(ByteSpan input) {
    server->Stop();
    server->AddFile("input.sav", input);
    server->Run("load input");

    // A file can still lead the game logic astray, as with a thought that is due and has no function.
    try {
        if (sv_state.active) {
            server->Join();
            server->Tick(2);
        }
    } catch (const HostError&) {
    }
}
