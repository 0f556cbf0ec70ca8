// Doors, lifts and other things that move or turn whatever is in their way.
#pragma once

struct edict;

// One frame of a pusher. Its clock, `local_time`, stands still while it is blocked, and it thinks by that clock.
void SV_RunPusher(edict& pusher);
