// The numbers that game logic stores in the system's fields and hands to builtins. Kept out of program.h, so that code
// which has the server's own names for them in scope can use those.
#pragma once

#include "resources/brush.h"
#include "world/protocol.h"

namespace formats::progs {

enum class MoveType {
    None = 0,
    Walk = 3,
    Step = 4,
    Fly = 5,
    Toss = 6,
    Push = 7,
    Noclip = 8,
    FlyMissile = 9,
    Bounce = 10,
    Drift = 11,
    FollowRotating = 12,
    PullToPoint = 13,
    PullToEntity = 14,
    FollowOffset = 15,
    SurfaceGravity = 16,
};

enum class Solid { Not, Trigger, Box, SlidingBox, Brush };

enum class TakesDamage { No, Yes, AndAttractsAim };

enum EntityFlag {
    FLAG_FLIES = 0x1,
    FLAG_SWIMS = 0x2,
    FLAG_CLIENT = 0x8,
    FLAG_IN_WATER = 0x10,
    FLAG_MONSTER = 0x20,
    FLAG_GOD_MODE = 0x40,
    FLAG_NO_TARGET = 0x80,
    FLAG_ITEM = 0x100,
    FLAG_ON_GROUND = 0x200,
    FLAG_PARTIAL_GROUND = 0x400,
    FLAG_WATER_JUMP = 0x800,
};

// What stops a trace.
enum class TraceKind { Everything, BrushesOnly, Missile };

// Where the message builtins write.
enum class Destination { Datagram, MessageEntity, Reliable, Signon };

} // namespace formats::progs
