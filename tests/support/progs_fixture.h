// The virtual machine in a level that is still loading, with no physics and no network around it.
#pragma once

#include "formats/program/program.h"
#include "server/progs/progs.h"
#include "server/server.h"
#include "support/core_fixture.h"

// The map is a room from (-512, -512, 0) to (512, 512, 256), split by a wall from x = 240 to 256, with a pool 64 deep
// where x < -384. It has one submodel, "*1". Entities 1 and 2 are the players.
class ProgsFixture : public CoreFixture {
public:
    ProgsFixture();
    ~ProgsFixture();

    // Starts a new level with that program, at time 1. None of the map's entities is spawned.
    void Load(ByteSpan program);
    void Load(const formats::progs::Program& program) { Load(program.Build()); }

    void Execute(std::string_view function) { PR_ExecuteProgram(ED_FunctionByName(function)); }

    // The words of a global, by its name.
    ProgsWord& GlobalNamed(std::string_view name);

    std::array<ClientSlot, 2> slots;

private:
    Model* room = nullptr;
    int level_mark = 0;
};
