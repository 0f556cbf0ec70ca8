// Running the game logic on an entity's behalf, with the globals that it expects.
#pragma once

#include "server/progs/progs.h"
#include "server/server.h"

// At the server's time, as `self_entity`.
inline void SV_CallAs(const edict& self, FunctionRef function) {
    progs_globals.time = static_cast<float>(sv_state.time);
    progs_globals.self_entity = self;
    PR_ExecuteProgram(function);
}

// With an `other_entity` as well. Both globals are put back, since game logic may be running already.
inline void SV_CallOnContact(const edict& self, const edict& other, FunctionRef function) {
    const EntityRef outer_self = progs_globals.self_entity, outer_other = progs_globals.other_entity;
    progs_globals.other_entity = other;
    SV_CallAs(self, function);
    progs_globals.self_entity = outer_self;
    progs_globals.other_entity = outer_other;
}

// Runs `think` once: it comes again only if it sets `next_think` again.
inline void SV_ThinkAt(edict& entity, double time) {
    entity.fields.next_think = 0;
    progs_globals.time = static_cast<float>(time);
    progs_globals.self_entity = entity;
    progs_globals.other_entity = {};
    PR_ExecuteProgram(entity.fields.think);
}
