// The virtual machine, brought up for a test.
#include "support/progs_fixture.h"

#include "core/memory/hunk.h"
#include "formats/map/map.h"
#include "resources/model.h"
#include "server/collision.h"
#include "server/progs/program.h"

#include <stdexcept>

namespace {

constexpr const char* ROOM_PATH = "maps/room.bsp";

Bytes BuildRoom() {
    formats::Map map;
    map.AddRoom({-512, -512, 0}, {512, 512, 256});
    map.AddBox({240, -512, 0}, {256, 512, 256});
    map.AddLiquid({-512, -512, 0}, {-384, 512, 64});
    map.AddBrushEntity("func_wall", formats::BoxBrush({0, 0, 0}, {32, 32, 32}));
    return formats::BuildMap(map).bsp;
}

} // namespace

ProgsFixture::ProgsFixture() {
    PR_RegisterCommands();
    Mod_Setup();
    SV_Setup();
    sv_persist.clients = slots.data();
    sv_persist.max_clients = sv_persist.slot_limit = static_cast<int>(slots.size());

    AddFile(ROOM_PATH, BuildRoom());
    room = Mod_LoadByName(ROOM_PATH, Need::Required);
    // The mark lies above the room's model, so Load can free what a level allocated and go on
    // using `room`.
    level_mark = Hunk_LowUsed();
}

ProgsFixture::~ProgsFixture() {
    PR_UnloadProgs();
    // `sv_persist.clients` points into `slots`, which ends with the fixture, so the pointer must
    // not outlive it.
    sv_persist = {};
}

void ProgsFixture::Load(ByteSpan program) {
    PR_UnloadProgs();
    Hunk_FreeToLowMark(level_mark);
    sv_state = {};
    sv_state.time = 1;
    sv_persist.change_level_issued = false;

    AddFile("game.dat", program);
    PR_LoadProgs();
    ED_CreateArray(sv_persist.max_clients);
    for (ClientSlot& slot : slots) {
        slot = {};
        // Entity 0 is the world, so slot 0 gets entity 1 and slot 1 entity 2. The pointers are set
        // after ED_CreateArray, which has made the entities anew for this level.
        slot.player = &sv_edicts[SV_SlotIndex(slot) + 1];
    }

    sv_state.world_model = sv_state.models[1] = room;
    sv_state.precached_models.Add(ROOM_PATH);
    SV_ResetWorld();
    EdictFields& world = sv_edicts[0].fields;
    // The room's index in `sv_state.models`, filled above.
    world.model_index = 1;
    world.solid = Solid::Brush;
    world.move_type = MoveType::Pusher;
    // Drops what loading printed, so that a test reads only the output of its own program.
    TakeOutput();
}

ProgsWord& ProgsFixture::GlobalNamed(std::string_view name) {
    const ProgsDef* def = ED_GlobalDefByName(name);
    if (!def)
        throw std::invalid_argument("no global " + std::string(name));
    return PR_GlobalWords()[def->word];
}
