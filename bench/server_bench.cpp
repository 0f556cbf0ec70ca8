// Sweeps through a map of several rooms, and the tick of a full server.
#include "allocations.h"
#include "core/console.h"
#include "core/random.h"
#include "server/collision.h"
#include "support/server_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// Builds a grid of 16 connected rooms, starts a server on it and times single box sweeps and whole
// ticks. Players, boxes and sweeps all get their starting points from one random search, which
// asks the server whether a player's box fits, so the map must be running before the search is
// used. The sweeps are drawn up ahead of the timed loop. The ticks need new moves and velocities
// on every turn, which are set while the clock is paused.
constexpr int ROOMS_A_SIDE = 4;
// The pitch exceeds the size by 64, which is the thickness left between neighbouring rooms for the
// doorways to bridge.
constexpr float ROOM_SIZE = 768, ROOM_PITCH = 832, ROOM_HEIGHT = 256;
constexpr int MOVING_ENTITIES = 1900;

// A grid of rooms with doorways between them, and a pillar and a ramp in each.
formats::Map Rooms() {
    formats::Map map;
    for (int i = 0; i < ROOMS_A_SIDE * ROOMS_A_SIDE; i++) {
        const Vec3 corner =
            Vec3{static_cast<float>(i % ROOMS_A_SIDE), static_cast<float>(i / ROOMS_A_SIDE), 0} * ROOM_PITCH;
        map.AddRoom(corner, corner + Vec3{ROOM_SIZE, ROOM_SIZE, ROOM_HEIGHT});
        // The two small rooms are the doorways towards x and y, 128 wide and 128 high. On the far
        // edges of the grid they lead to no other room and end as niches.
        map.AddRoom(corner + Vec3{ROOM_SIZE, 320, 0}, corner + Vec3{ROOM_PITCH, 448, 128});
        map.AddRoom(corner + Vec3{320, ROOM_SIZE, 0}, corner + Vec3{448, ROOM_PITCH, 128});
        map.Add(formats::ColumnBrush(corner + Vec3{200, 200, 0}, 48, 48, ROOM_HEIGHT, 8));
        map.Add(formats::WedgeBrush(corner + Vec3{500, 500, 0}, corner + Vec3{700, 700, 64}, {1, 0, 0}));
    }
    return map;
}

// Each component is drawn from a range twice the reach and then moved down by the reach: for 32, a
// draw of 10 becomes -22.
Vec3 RandomVector(float reach) {
    return Vec3{Com_RandomReal(2 * reach), Com_RandomReal(2 * reach), Com_RandomReal(2 * reach)} - Splat(reach);
}

Vec3 FreePlace() {
    for (;;) {
        // The draw covers the whole grid, walls and pillars included, and is repeated until it
        // hits free space.
        const float side = ROOMS_A_SIDE * ROOM_PITCH;
        const Vec3 place{Com_RandomReal(side), Com_RandomReal(side), Com_RandomReal(ROOM_HEIGHT)};
        // A sweep that ends where it starts only tells whether the box is stuck there.
        if (!SV_SweepBox(place, PLAYER_MINS, PLAYER_MAXS, place, SweepType::Normal, nullptr).start_solid)
            return place;
    }
}

void BoxSweeps(benchmark::State& state) {
    ServerFixture server;
    server.Start(Rooms());
    // Finding a free place takes a varying number of sweeps, so the moves are made beforehand and
    // the timed loop goes round them.
    std::vector<std::pair<Vec3, Vec3>> moves(4096);
    for (auto& [start, end] : moves) {
        start = FreePlace();
        end = start + RandomVector(32);
    }

    size_t next = 0;
    for (auto _ : state) {
        const auto& [start, end] = moves[next++ % moves.size()];
        benchmark::DoNotOptimize(SV_SweepBox(start, PLAYER_MINS, PLAYER_MAXS, end, SweepType::Normal, nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BoxSweeps)->Iterations(5'000'000);

// Every entity is solid and is kept flying; every player runs, and turns now and then.
void FullServerTick(benchmark::State& state) {
    ServerFixture server({"-dedicated", "64"});
    server.Start(Rooms());
    con_listener = [](std::string_view) {};
    std::vector<TestClient*> clients;
    for (int i = 0; i < MAX_CLIENTS; i++) {
        edict& player = clients.emplace_back(&server.Join())->Player();
        player.fields.origin = FreePlace();
        // The origin was written straight into the fields, so the player has to be attached anew
        // for sweeps to meet him at his new place.
        SV_AttachEdict(player);
    }
    std::vector<edict*> entities;
    for (int i = 0; i < MOVING_ENTITIES; i++)
        entities.push_back(&server.AddBox(FreePlace(), MoveType::Fly));

    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The view turns with the server's time by 20 degrees a second: at time 9 the players face
        // 180 degrees.
        for (TestClient* client : clients)
            client->SendMove({400, 0, 0}, {0, static_cast<float>(sv_state.time * 20), 0});
        // A tick can stop an entity or set it on the ground, so each gets a new velocity and loses
        // the flag before the next.
        for (edict* entity : entities) {
            entity->fields.flags.Clear(FLAG_ON_GROUND);
            entity->fields.velocity = RandomVector(300);
        }
        state.ResumeTiming();

        // The count is read on both sides of the tick alone, so allocations made while sending the
        // moves are left out.
        const int64_t before = AllocationCount();
        server.Tick();
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(FullServerTick)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
