// What the numbers in an entity's `move_type`, `solid`, `takes_damage`, `water_level` and `flags` mean.
#pragma once

enum class MoveType {
    None = 0,
    Walk = 3,
    Step = 4,
    Fly = 5,
    Toss = 6,
    Pusher = 7,
    Noclip = 8,
    FlyMissile = 9,
    Bounce = 10,
    TossWithoutGravity = 11,
    Follow = 12, // turns with the aim entity
    PullToPoint = 13,
    PullToAimEntity = 14,
    FollowAtOffset = 15,
    SurfaceGravity = 16,
};

enum class Solid { Not = 0, Trigger = 1, Box = 2, SlideBox = 3, Brush = 4 };

enum class TakesDamage { No = 0, Yes = 1, Aim = 2 }; // Aim also draws the automatic aim

constexpr int SWIMMING_WATER_LEVEL = 2; // 1 is up to the feet, 2 to the waist, 3 to the eyes

enum EntityFlag {
    FLAG_FLY = 0x1,
    FLAG_SWIM = 0x2,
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
