// Gathers the parts of the sample game's logic into one program.
#include "sample/logic/logic.h"

#include "sample/logic/items.h"
#include "sample/logic/level.h"
#include "sample/logic/movers.h"
#include "sample/logic/player.h"
#include "sample/logic/scenery.h"
#include "sample/logic/sentinel.h"
#include "sample/logic/triggers.h"

namespace sample {

void AddLogic(Game& game) {
    formats::progs::Program program;
    logic::DefineLevel(program);
    logic::DefinePlayer(program);
    logic::DefineItems(program);
    logic::DefineSentinel(program);
    logic::DefineMovers(program);
    logic::DefineTriggers(program);
    logic::DefineScenery(program);
    game.packed["game.dat"] = program.Build();
}

} // namespace sample
