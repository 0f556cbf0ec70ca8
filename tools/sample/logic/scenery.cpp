// What is there only to be seen and heard.
#include "sample/logic/scenery.h"

namespace sample::logic {
namespace {

constexpr float AMBIENT_VOLUME = 0.5f;
constexpr float AMBIENT_ATTENUATION = 3;

constexpr float WISP_ORBIT = 20;
constexpr float WISP_DEGREES_PER_SECOND = 55;
constexpr float WISP_TILT = 0.4f;

constexpr Vec3 LYING_FLAT{90, 0, 0}, SIGIL_DEGREES_PER_SECOND{0, 30, 0};

// The box stretches by `reach` to both sides of the entity, so snow falls over an area of 736 by
// 1120 units.
struct Weather {
    TempEntityType type;
    Vec3 reach; // around the entity
    int count;  // each time
};

constexpr Weather SNOW{TE_SNOW, {368, 560, 0}, 4};
constexpr Weather RAIN{TE_RAIN, {480, 480, 0}, 7}; // sparing, since each drop ends in eight puffs

constexpr Field<Vector> orbit_center{"orbit_center"};

// The sound is tied to the place and not to the entity, which may therefore be freed or made
// static afterwards.
void LoopSound(const char* sound) {
    PrecacheSound(sound);
    StartAmbientSound(self[origin], sound, AMBIENT_VOLUME, AMBIENT_ATTENUATION);
}

// Making the entity static hands it to the clients and removes it from the server, so it has to
// come last, when the model is set.
void Burn(const char* model_name) {
    LoopSound(SOUND_TORCH);
    TakeModel(model_name);
    MakeStaticEntity(self);
}

// Draws one frame's worth of drops and then asks to be called again through `again`, the function
// that called it.
void Precipitate(const Weather& weather, const Callback& again) {
    const Vector corner = Local(self[origin] - weather.reach);
    TempEffect(weather.type, corner, self[origin] + weather.reach, weather.count);
    ThinkAfter(FRAME_SECONDS, again);
}

const Function<> Snow("Snow", [] { Precipitate(SNOW, Snow); });
const Function<> Rain("Rain", [] { Precipitate(RAIN, Rain); });

const Function<> TurnOrrery("TurnOrrery", [] { State(NextFrameOf(ORRERY_TURN), TurnOrrery); });

// Trails a point that goes round a tilted circle. Its place sets its phase, so no two wisps move alike.
const Function<> Drift("Drift", [] {
    // The yaw is the time's share plus the sum of the center's coordinates. A wisp at (100, 20, 0)
    // is thus 120 degrees ahead of one at the origin, and a round takes about 6.5 seconds.
    AnglesToVectors({0, now * WISP_DEGREES_PER_SECOND + Dot(self[orbit_center], Splat(1)), 0});
    const Vector outward = Local(global::forward_vector);
    // Height follows X, which tilts the circle: 8 units up at one end and 8 down at the other.
    outward.Z() = outward.X() * WISP_TILT;
    // This speed would close the gap in one second, but it is set anew each frame while the point
    // moves on, so the wisp glides along behind.
    self[velocity] = self[orbit_center] + outward * WISP_ORBIT - self[origin];
    ThinkAfter(FRAME_SECONDS, Drift);
});

} // namespace

void DefineScenery(Program& program) {
    program.Define("light_torch", [] { Burn(MODEL_TORCH); });
    program.Define("light_sconce", [] { Burn(MODEL_SCONCE); });
    program.Define("misc_snow", [] { ThinkAfter(FRAME_SECONDS, Snow); });
    program.Define("misc_rain", [] { ThinkAfter(FRAME_SECONDS, Rain); });
    program.Define("ambient_hum", [] {
        LoopSound(SOUND_HUM);
        FreeEntity(self);
    });
    program.Define("misc_orrery", [] {
        TakeModel(MODEL_ORRERY);
        TurnOrrery();
    });
    program.Define("misc_wisp", [] {
        self[move_type] = MoveType::Noclip;
        self[effects] = EF_DIM;
        // Has to be taken before Drift starts to move the entity, since the origin does not stay
        // at the center.
        self[orbit_center] = self[origin];
        TakeModel(MODEL_WISP);
        Drift();
    });
    program.Define("misc_sigil", [] {
        // The engine applies angular velocity to this kind of movement, which needs no think, and
        // does not let the world stop it.
        self[move_type] = MoveType::Noclip;
        self[angles] = LYING_FLAT;
        self[angular_velocity] = SIGIL_DEGREES_PER_SECOND;
        TakeModel(MODEL_SIGIL);
    });
}

} // namespace sample::logic
