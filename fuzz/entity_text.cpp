// Spawns any text as a map's entities. Whatever they then hold must save as blocks that read back.
#include "fuzzer.h"

#include "core/byte_reader.h"
#include "server/progs/entity_text.h"
#include "server/progs/map_entities.h"
#include "support/progs_fixture.h"

#include <cstdlib>

using namespace formats::progs;

namespace {

// Made on first use, so that it is destroyed before the engine's globals.
ProgsFixture& Fixture() {
    static ProgsFixture fixture;
    return fixture;
}

Bytes program_file;

void CheckSavedBlock(edict& entity) {
    const std::string block = ED_SaveEdict(entity);
    // The parser expects the text behind the opening brace, so that is cut off. It moves the view
    // forward as it reads, which leaves it at whatever follows the block.
    std::string_view text = std::string_view(block).substr(1);
    try {
        ED_ParseEdict(text, entity);
    } catch (const DamagedData&) {
        // Aborting cannot be caught further up, so a block that does not read back is never
        // mistaken for an input that was merely refused.
        std::abort();
    }
    // Only the newline behind the closing brace may be left. Anything else means that the block
    // ended too early, as a quote or brace inside a value could cause.
    if (text != "\n")
        std::abort();
}

} // namespace

void Fuzz_Setup() {
    Fixture();
    Program program;
    program.Add(field::alpha);
    program.Add(Field<FieldValue>{"watched"});
    program.Define("worldspawn", [] {});
    // Spawning this class runs code on values from the text: its bounds, and the health of
    // whatever entity the text names as owner.
    program.Define("monster_army", [] {
        builtin::SetBounds(self, self[field::mins], self[field::maxs]);
        self[field::health] = self[field::owner][field::health] + builtin::DropToGround();
    });
    program_file = program.Build();
}

std::vector<Bytes> Fuzz_Seeds() {
    const ByteSpan text = AsBytes(R"({ "classname" "worldspawn" "message" "a\nb}" "_wad" "x" } // a comment
        { "classname" "monster_army" "origin" "1 2 30" "angle" "90" "owner" "1" "think" "worldspawn" "solid" "2" }
        { "classname" "func_wall" "model" "*1" "alpha" "0.5" "spawn_flags" "512" }
        { "classname" "hostage_entity" "watched" "health" "light" "3" } { "classname" "env_glow" } { })");
    return {Bytes(text.begin(), text.end())};
}

void Fuzz_One(ByteSpan input) {
    // The program is built once but loaded afresh for each input, so that no entity is carried
    // over from the one before.
    Fixture().Load(program_file);
    try {
        ED_LoadFromFile(AsText(input));
        ED_PrintAllCommand();
        for (edict& entity : ED_InUse())
            CheckSavedBlock(entity);
    } catch (const EngineError&) {
    }
}
