// Brushes that move. A door, a lift and a button all go out from where they rest, wait, and come back.
#include "sample/logic/movers.h"

#include "sample/logic/combat.h"

namespace sample::logic {
namespace {

enum class Phase { Resting, GoingOut, Waiting, ComingBack };

// Keys of the map.
constexpr Field<Float> wait{"wait"}; // seconds; a negative value means for ever
constexpr Field<Float> lip{"lip"};   // how much of it still shows when it is out
constexpr Field<Float> height{"height"};

constexpr Field<Float> phase{"phase"};
constexpr Field<Vector> rest_origin{"rest_origin"};
constexpr Field<Vector> out_origin{"out_origin"};
constexpr Field<String> move_sound{"move_sound"};
constexpr Field<String> stop_sound{"stop_sound"};

// What a mover has where the map says nothing.
struct MoverKind {
    float speed, wait, lip;
    const char* move_sound;
    const char* stop_sound;
};

constexpr MoverKind DOOR = {120, 3, 8, SOUND_DOOR_MOVE, SOUND_MOVER_STOP};
constexpr MoverKind LIFT = {140, 2.5f, 8, SOUND_LIFT_MOVE, SOUND_MOVER_STOP};
constexpr MoverKind BUTTON = {50, 1.5f, 4, SOUND_BUTTON, nullptr};

constexpr float YAW_UP = -1, YAW_DOWN = -2;
constexpr float SHORTEST_TRIP = 0.05f;
constexpr float CRUSH_DAMAGE = 4;
constexpr float TURN_SPEED = 30;
constexpr Vec3 DOOR_REACH = {72, 72, 8};
constexpr float LIFT_MARGIN = 0.3f; // the share of its width, at each side, that does not start a lift
constexpr float LIFT_SENSOR_HEIGHT = 8;

extern const Function<> ComeBack;

// A pusher's clock stands still while it is blocked.
void PusherThinkAfter(const Float& seconds, const Callback& then) {
    self[next_think] = self[local_time] + seconds;
    self[think] = then;
}

const Function Linger("Linger", [] { If(self[wait] >= 0, [] { PusherThinkAfter(self[wait], ComeBack); }); });

const Function Arrive("Arrive", [] {
    self[velocity] = {};
    If(self[stop_sound], [] { PlaySound(self, Channel::Voice, self[stop_sound]); });
    If(self[phase] == Phase::ComingBack, [] {
        self[phase] = Phase::Resting;
        PlaceEntity(self, self[rest_origin]);
    }).Else([] {
        self[phase] = Phase::Waiting;
        PlaceEntity(self, self[out_origin]);
        Linger();
    });
});

const Function Travel("Travel", [](Float new_phase, Vector goal) {
    const Vector offset = Local(goal - self[origin]);
    const Float seconds = Local(VectorLength(offset) / self[speed]);
    seconds = Larger(seconds, SHORTEST_TRIP);
    self[phase] = new_phase;
    self[velocity] = offset * (1 / seconds);
    PusherThinkAfter(seconds, Arrive);
    If(self[stop_sound] || new_phase == Phase::GoingOut, [] { PlaySound(self, Channel::Voice, self[move_sound]); });
});

const Function<> ComeBack("ComeBack", [] { Travel(Phase::ComingBack, self[rest_origin]); });

// Asking a mover that is out already keeps it there longer.
const Function GoOut("GoOut", [] {
    If(self[phase] == Phase::Waiting, [] { Linger(); }).ElseIf(self[phase] != Phase::GoingOut, [] {
        Travel(Phase::GoingOut, self[out_origin]);
    });
});

const Function Blocked("Blocked", [] {
    Damage(other, self, self, CRUSH_DAMAGE, "was crushed");
    If(self[phase] == Phase::ComingBack, [] { GoOut(); }).ElseIf(self[wait] >= 0, [] { ComeBack(); });
});

const Function TouchSensor("TouchSensor", [] { If(other[takes_damage], [] { RunAs(GoOut, self[owner], other); }); });

// An unseen box that sends `self` out when someone is in it.
const Function AddSensor("AddSensor", [](Vector low, Vector high) {
    const Entity sensor = Local(NewEntity());
    sensor[classname] = "sensor";
    sensor[owner] = self;
    sensor[solid] = Solid::Trigger;
    sensor[touch] = TouchSensor;
    SetBounds(sensor, low, high);
});

const Function PressButton("PressButton", [] {
    ReturnIf(!IsLivingPlayer(other) || self[phase] != Phase::Resting);
    GoOut();
    If(self[message], [] { CenterPrintToClient(other, self[message]); });
    FireTargets(other);
});

const Function BecomeBrush("BecomeBrush", [] {
    self[angles] = {};
    self[solid] = Solid::Brush;
    self[move_type] = MoveType::Pusher;
    AssignModel(self, self[model]);
});

// Makes `self` a brush that slides by its own size, less the lip, in the direction of its "angle".
const Function BecomeSlider("BecomeSlider", [] {
    const Float yaw = Local(self[angles].Y());
    AnglesToVectors(self[angles]);
    const Vector direction = Local(Choose(yaw == YAW_UP, UP, Choose(yaw == YAW_DOWN, -UP, global::forward_vector)));
    BecomeBrush();
    self[rest_origin] = self[origin];
    self[out_origin] = self[origin] + direction * (AbsoluteValue(Dot(direction, self[size])) - self[lip]);
});

void Default(Field<Float> key, const Float& value) {
    If(!self[key], [&] { self[key] = value; });
}

void SetUpMover(const MoverKind& kind) {
    Default(speed, kind.speed);
    Default(wait, kind.wait);
    Default(lip, kind.lip);
    PrecacheSound(kind.move_sound);
    self[move_sound] = kind.move_sound;
    if (kind.stop_sound) {
        PrecacheSound(kind.stop_sound);
        self[stop_sound] = kind.stop_sound;
    }
    self[use] = GoOut;
    self[blocked] = Blocked;
}

void SpawnDoor() {
    SetUpMover(DOOR);
    BecomeSlider();
    If(!self[targetname], [] { AddSensor(self[abs_min] - DOOR_REACH, self[abs_max] + DOOR_REACH); });
}

void SpawnButton() {
    SetUpMover(BUTTON);
    BecomeSlider();
    self[touch] = PressButton;
}

// The map has it at the top, and it rests at the bottom.
void SpawnLift() {
    SetUpMover(LIFT);
    BecomeBrush();
    Default(height, self[size].Z() - self[lip]);
    self[out_origin] = self[origin];
    self[rest_origin] = self[origin] - UP * self[height];
    PlaceEntity(self, self[rest_origin]);

    const Vector low = Local(self[abs_min] + self[size] * LIFT_MARGIN);
    const Vector high = Local(self[abs_max] - self[size] * LIFT_MARGIN);
    low.Z() = self[abs_max].Z();
    high.Z() = low.Z() + LIFT_SENSOR_HEIGHT;
    AddSensor(low, high);
}

void SpawnRotating() {
    Default(speed, TURN_SPEED);
    BecomeBrush();
    self[angular_velocity].Y() = self[speed];
}

} // namespace

void DefineMovers(Program& program) {
    program.Define("func_wall", [] { BecomeBrush(); });
    program.Define("func_door", SpawnDoor);
    program.Define("func_button", SpawnButton);
    program.Define("func_plat", SpawnLift);
    program.Define("func_rotating", SpawnRotating);
}

} // namespace sample::logic
