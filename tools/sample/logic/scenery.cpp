// What is there only to be seen and heard.
#include "sample/logic/scenery.h"

namespace sample::logic {
namespace {

constexpr float AMBIENT_VOLUME = 0.5f;
constexpr float AMBIENT_ATTENUATION = 3;

constexpr float WISP_ORBIT = 20;
constexpr float WISP_DEGREES_PER_SECOND = 55;
constexpr float WISP_TILT = 0.4f;

constexpr Vec3 SNOW_REACH{368, 560, 0}; // around the entity
constexpr int SNOW_FLAKES = 4;          // each time

constexpr Field<Vector> orbit_center{"orbit_center"};

void LoopSound(const char* sound) {
    PrecacheSound(sound);
    StartAmbientSound(self[origin], sound, AMBIENT_VOLUME, AMBIENT_ATTENUATION);
}

void Burn(const char* model_name) {
    LoopSound(SOUND_TORCH);
    TakeModel(model_name);
    MakeStaticEntity(self);
}

const Function<> Snow("Snow", [] {
    const Vector corner = Local(self[origin] - SNOW_REACH);
    TempEffect(TE_SNOW, corner, self[origin] + SNOW_REACH, SNOW_FLAKES);
    ThinkAfter(FRAME_SECONDS, Snow);
});

const Function<> TurnOrrery("TurnOrrery", [] { State(NextFrameOf(ORRERY_TURN), TurnOrrery); });

// Trails a point that goes round a tilted circle. Its place sets its phase, so no two wisps move alike.
const Function<> Drift("Drift", [] {
    AnglesToVectors({0, now * WISP_DEGREES_PER_SECOND + Dot(self[orbit_center], Splat(1)), 0});
    const Vector outward = Local(global::forward_vector);
    outward.Z() = outward.X() * WISP_TILT;
    self[velocity] = self[orbit_center] + outward * WISP_ORBIT - self[origin];
    ThinkAfter(FRAME_SECONDS, Drift);
});

} // namespace

void DefineScenery(Program& program) {
    program.Define("light_torch", [] { Burn(MODEL_TORCH); });
    program.Define("light_sconce", [] { Burn(MODEL_SCONCE); });
    program.Define("misc_snow", [] { ThinkAfter(FRAME_SECONDS, Snow); });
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
        self[orbit_center] = self[origin];
        TakeModel(MODEL_WISP);
        Drift();
    });
}

} // namespace sample::logic
