// The builtins of numbers, vectors and angles.
#include "core/math.h"
#include "core/random.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"

namespace {

// Turns vectors, angles and numbers from a builtin's parameters into its return value, leaving
// most of the arithmetic to shared math and random helpers. PF_AnglesToVectors is the exception,
// as its three axes go into program globals. The yaw and pitch conversions share WholeDegrees and
// test for a vertical vector first.
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

// 0 to 359.
float WholeDegrees(double y, double x) {
    // The fraction is dropped before the wrap, so -44.6 becomes -44 and then 316, and -0.4 becomes
    // 0 rather than 360.
    const int degrees = Com_TruncateToInt(std::atan2(y, x) * RADIANS_TO_DEGREES);
    return static_cast<float>(degrees < 0 ? degrees + 360 : degrees);
}

bool IsVertical(Vec3 vector) {
    return vector.x == 0 && vector.y == 0;
}

} // namespace

void PF_AnglesToVectors() {
    const Axes axes = Math_AnglesToVectors(PF_Vector(0));
    progs_globals.forward_vector = axes.forward;
    progs_globals.right_vector = axes.right;
    progs_globals.up_vector = axes.up;
}

void PF_UnitVector() {
    PF_Return(Normalized(PF_Vector(0)));
}

void PF_VectorLength() {
    PF_Return(Length(PF_Vector(0)));
}

void PF_VectorYaw() {
    const Vec3 vector = PF_Vector(0);
    PF_Return(IsVertical(vector) ? 0 : WholeDegrees(vector.y, vector.x));
}

void PF_VectorAngles() {
    const Vec3 vector = PF_Vector(0);
    // Without a horizontal part there is no yaw to compute; a vector of all zeros takes the 270
    // side.
    if (IsVertical(vector))
        PF_Return(Vec3{vector.z > 0 ? 90.0f : 270.0f, 0, 0});
    else
        PF_Return(Vec3{WholeDegrees(vector.z, Length({vector.x, vector.y, 0})), WholeDegrees(vector.y, vector.x), 0});
}

void PF_NormalizeAngle() {
    PF_Return(Math_WrapAngle(PF_Float(0)));
}

void PF_RoundNearest() {
    const double value = PF_Float(0);
    // Half is added away from zero before the fraction is cut: 2.5 gives 3 and -2.5 gives -3.
    PF_Return(Com_TruncateToInt(value > 0 ? value + 0.5 : value - 0.5));
}

void PF_RoundDown() {
    PF_Return(std::floor(PF_Float(0)));
}

void PF_RoundUp() {
    PF_Return(std::ceil(PF_Float(0)));
}

void PF_AbsoluteValue() {
    PF_Return(std::abs(PF_Float(0)));
}

void PF_RandomFraction() {
    PF_Return(Com_RandomReal(1));
}

void PF_RandomVector() {
    PF_Return(Vec3{Com_RandomReal(2) - 1, Com_RandomReal(2) - 1, Com_RandomReal(2) - 1});
}
