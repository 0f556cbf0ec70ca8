// One skeleton and its motions, dressed as the player and as the sentinel.
#include "sample/models/figures.h"

#include "sample/catalog.h"
#include "sample/models/props.h"

namespace sample {

namespace {

using enum Material;

// Assemble spaces the joints by these lengths and the part profiles reuse them, so limbs still
// meet when one changes. A straight leg puts the sole 11 + 10.5 + 2.5 = 24 units below the hips.
constexpr float THIGH = 11, SHIN = 10.5f, UPPER_ARM = 8.5f, SPINE = 16;
// They index the arrays of limbs and sides, and Run also multiplies by them to set the legs half a
// cycle apart.
constexpr int LEFT = 0, RIGHT = 1;

// Degrees. A limb swings forward, spreads outward and turns inward; a knee bends back and an elbow forward.
struct Limb {
    // Both sides use the same signs; Assemble mirrors spread and turn.
    float swing = 0, bend = 0, spread = 0, turn = 0;
};

// A stance function fills in the resting pose, then one motion changes it. Most motions add to
// lean and twist but overwrite rise, so the resting pose has to be set first.
struct Stance {
    float rise = 0; // of the hips, in units
    float fall = 0; // of the whole body, forward
    float lean = 0, twist = 0, nod = 0;
    // A slightly staggered stand, left leg ahead, kept by the motions that don't set the legs
    // themselves.
    std::array<Limb, 2> legs = {{{9, 12, 5}, {-1, 8, 5}}};
    std::array<Limb, 2> arms;
};

// Each bone hangs down the z axis of its place.
struct Skeleton {
    struct Side {
        Place thigh, shin, foot, upper_arm, forearm;
    };

    Place hips, chest, head;
    std::array<Side, 2> sides;
};

// Builds from the hips outward. Each place derives from its parent's, so a turn of the hips or
// chest carries along all that hangs from it.
Skeleton Assemble(const Stance& stance, float hip_width, float shoulder_width) {
    Skeleton body;
    // The pivot of a fall is the hips, not the feet, so Collapse has to lower them as well.
    body.hips = Place().At(0, 0, stance.rise).Pitch(stance.fall);
    body.chest = body.hips.At(0, 0, 1).Yaw(stance.twist).Pitch(stance.lean);
    // Turning back by half the twist keeps the head nearer to the way the hips face: a twist of
    // -18 leaves it at about -9.
    body.head = body.chest.At(0.5f, 0, SPINE + 2).Pitch(stance.nod).Yaw(-stance.twist / 2);
    for (int side : {LEFT, RIGHT}) {
        const float outward = side == LEFT ? 1 : -1;
        const auto joint = [outward](const Place& place, const Limb& limb) {
            // The order matters: the limb swings in the plane that turn and spread have already
            // set. Pitch moves the lower end of a hanging bone backward, hence the minus for a
            // forward swing.
            return place.Yaw(-outward * limb.turn).Roll(outward * limb.spread).Pitch(-limb.swing);
        };
        const Limb &leg = stance.legs[side], &arm = stance.arms[side];
        Skeleton::Side& bones = body.sides[side];
        bones.thigh = joint(body.hips.At(0, outward * hip_width, 0), leg);
        bones.shin = bones.thigh.At(0, 0, -THIGH).Pitch(leg.bend);
        // Undoes 60 percent of the shin's pitch to keep the sole flatter. With swing 9 and bend 12
        // the shin is pitched by 3, and the foot by 3 - 1.8 = 1.2.
        bones.foot = bones.shin.At(0, 0, -SHIN).Pitch(0.6f * (leg.swing - leg.bend));
        bones.upper_arm = joint(body.chest.At(0, outward * shoulder_width, SPINE - 2), arm);
        bones.forearm = bones.upper_arm.At(0, 0, -UPPER_ARM).Pitch(-arm.bend);
    }
    return body;
}

// Sine and cosine both close over a phase of 0 to 1, so the motion loops without a jump. The twist
// runs a quarter cycle apart from the rise.
void Breathe(Stance& stance, float phase) {
    const float breath = std::sin(TAU * phase);
    stance.rise = 0.25f * breath - 0.2f;
    stance.lean += 1.5f * breath;
    stance.twist += 3 * std::cos(TAU * phase);
}

void Run(Stance& stance, float phase, float arm_swing) {
    for (int side : {LEFT, RIGHT}) {
        const float stride = TAU * phase + PI * side;
        // The swing goes from -26 to 54 degrees. The knee folds up to 84 while the leg comes
        // forward, and the max holds it at 22 for the other half of the cycle.
        stance.legs[side] = {14 + 40 * std::sin(stride), 22 + 62 * std::max(0.0f, std::cos(stride + 0.5f)), 2};
        // Subtracting sets each arm against the leg on its own side, around the pose that the
        // caller chose.
        stance.arms[side].swing -= arm_swing * std::sin(stride);
    }
    // Twice the frequency gives one bob for each step: highest as the legs pass each other, lowest
    // when they are furthest apart.
    stance.rise = 0.9f * std::cos(2 * TAU * phase) - 1.6f;
    stance.lean += 9;
    stance.twist += 8 * std::sin(TAU * phase);
}

// The jolt is full on the first frame and fades evenly, so the last frame is already close to the
// resting pose.
void Flinch(Stance& stance, float phase) {
    const float jolt = 1 - phase;
    stance.lean -= 20 * jolt;
    stance.nod -= 18 * jolt;
    stance.twist += 16 * jolt;
    for (Limb& arm : stance.arms)
        arm.spread += 22 * jolt;
}

// `direction` is 1 to fall on the face and -1 to fall on the back.
void Collapse(Stance& stance, float phase, float direction) {
    // `down` stays at 0 until phase 0.05 and at 1 from 0.85, which leaves the body lying still at
    // the end. `buckle` peaks halfway and is back to 0 when the body is down.
    const float down = SmoothStep(0.05f, 0.85f, phase), buckle = std::sin(PI * down);
    stance.fall = 87 * direction * down;
    stance.rise = -19 * down;
    // The chest jerks back 14 degrees at the start and is straight in line with the hips at the
    // end.
    stance.lean = Mix(stance.lean - 14, 0, down);
    stance.twist = Mix(stance.twist, 0, down);
    for (int side : {LEFT, RIGHT}) {
        // Falling forward swings the legs up to 55 degrees, falling back only to -5. The legs come
        // to rest spread unevenly, 9 degrees left and 19 right.
        stance.legs[side] = {(25 + 30 * direction) * buckle, 75 * buckle + 6, 5 + (4 + 10 * side) * down};
        Limb& arm = stance.arms[side];
        // The new limb is built whole from the old values before it replaces them, so `arm` can
        // stand on both sides.
        arm = {Mix(arm.swing, -6 * direction, down), Mix(arm.bend, 4, down), (60 + 40 * side) * down,
               Mix(arm.turn, 0, down)};
    }
}

// Runs from 0 to (count - 1) / count and never reaches 1 within an animation: six frames give 0,
// 1/6 and so on to 5/6. A loop therefore doesn't show its first pose twice.
float Phase(int frame, Animation animation) {
    return static_cast<float>(frame - animation.first) / animation.count;
}

// The tests check only the end of each range, so they must stay in the order of the catalogue's
// frames: run, stand, attack, pain, death.
Stance PlayerStance(int frame) {
    Stance stance;
    stance.twist = -18;
    // The right arm's swing and bend add up to 88 degrees, which holds the forearm, and the gun on
    // it, nearly level.
    stance.arms = {{{62, 18, 0, 24}, {8, 80, 4, 20}}};
    if (frame < PLAYER_STAND.first) {
        Run(stance, Phase(frame, PLAYER_RUN), 2);
    } else if (frame < PLAYER_STAND.End()) {
        Breathe(stance, Phase(frame, PLAYER_STAND));
    } else if (frame < PLAYER_ATTACK.End()) {
        const float recoil = 1 - Phase(frame, PLAYER_ATTACK);
        // The upper arm goes back by 16 degrees while the elbow bends 18 more, so the gun is drawn
        // back yet stays nearly level relative to the chest.
        stance.lean -= 8 * recoil;
        stance.arms[RIGHT].swing -= 16 * recoil;
        stance.arms[RIGHT].bend += 18 * recoil;
    } else if (frame < PLAYER_PAIN.End()) {
        Flinch(stance, Phase(frame, PLAYER_PAIN));
    } else {
        Collapse(stance, Phase(frame, PLAYER_DEATH), -1);
    }
    return stance;
}

Stance SentinelStance(int frame) {
    // Both fists rise over the head and come down.
    constexpr float BLOW[SENTINEL_ATTACK.count] = {50, 115, 155, 62, 38, 16};
    // Added to the resting lean of 7: -11 at the top of the blow, 31 on the next frame as the
    // fists come down. Both tables need a value for each attack frame; a longer animation would
    // read zeros at its end.
    constexpr float BLOW_LEAN[SENTINEL_ATTACK.count] = {0, -10, -18, 24, 20, 8};

    Stance stance;
    stance.lean = 7;
    stance.arms = {{{0, 28, 9}, {0, 28, 9}}};
    if (frame < SENTINEL_STAND.End()) {
        Breathe(stance, Phase(frame, SENTINEL_STAND));
    } else if (frame < SENTINEL_RUN.End()) {
        Run(stance, Phase(frame, SENTINEL_RUN), 32);
    } else if (frame < SENTINEL_ATTACK.End()) {
        const int step = frame - SENTINEL_ATTACK.first;
        stance.lean += BLOW_LEAN[step];
        stance.rise = -1.5f;
        stance.legs = {{{32, 34, 6}, {-8, 18, 6}}};
        stance.arms = {{{BLOW[step], 30, 0, 18}, {BLOW[step], 30, 0, 18}}};
    } else if (frame < SENTINEL_PAIN.End()) {
        Flinch(stance, Phase(frame, SENTINEL_PAIN));
    } else {
        Collapse(stance, Phase(frame, SENTINEL_DEATH), 1);
    }
    return stance;
}

// Stretched 1.7 times lengthwise and moved forward, so a width of 2.1 reaches 4.9 units ahead of
// the ankle and 2.3 behind it.
void AddFoot(Mesh& mesh, const Place& ankle, Material material, float width) {
    mesh.Lathe(ankle.At(1.3f, 0, 0).Sized(1.7f, 1, 1), material, 6,
               {{0, -2.5f}, {width, -2.5f}, {width * 0.85f, -0.6f}, {0, 1.2f}});
}

} // namespace

// The parts, their order and their profiles must not depend on the frame. The model takes its
// triangles and skin points from the first mesh, and the other frames supply vertices alone.
Mesh Player(int frame) {
    const Skeleton body = Assemble(PlayerStance(frame), 3.2f, 7.2f);
    Mesh mesh;
    const Place torso = body.chest.Sized(0.7f, 1, 1);
    mesh.Lathe(torso, Shirt, 8, {{5, 0}, {5.2f, 4}, {6.8f, 11}, {6.2f, 15}, {2, 17.5f}});
    mesh.Lathe(body.hips.Sized(0.8f, 1, 1), Shirt, 8, {{0, -2}, {7.6f, -4.5f}, {6.6f, 0}, {5, 2.5f}});
    mesh.Ring(torso.At(0, 0, 1.5f), Leather, 6.3f, 1.1f, 8);
    // The roll comes after the torso's flattening, so the tilted strap is squeezed along with the
    // chest it crosses.
    mesh.Ring(torso.At(0, 0, 10).Roll(45).Sized(1, 1.25f, 1), Leather, 7.1f, 0.8f, 8);
    mesh.Lathe(body.chest.At(-6, 0, 0), Copper, 8, {{0, 4}, {2.6f, 5}, {2.6f, 13.5f}, {0, 15.5f}});
    mesh.Ring(body.chest.At(-6, 0, 9.5f), Glyph, 2.9f, 0.6f, 8);

    mesh.Ball(body.head.At(0, 0, 3).Sized(1, 0.9f, 1.1f), Iron, 3.6f);
    mesh.Lathe(body.head.Pitch(-12), Brass, 8, {{0, 4.4f}, {5.3f, 4.2f}, {3.8f, 5.4f}, {2.7f, 7.6f}, {0, 8.6f}});
    for (float side : {-1.45f, 1.45f})
        mesh.Lathe(body.head.At(0, side, 3.4f).Forward(), Glyph, 7, {{1.1f, 2}, {1, 3.8f}, {0, 4}});

    for (const Skeleton::Side& side : body.sides) {
        // The rounded end reaches 1.8 units below the knee and fills the gap that would open when
        // it bends.
        mesh.Lathe(side.thigh, Trousers, 7, {{0, -THIGH - 1.8f}, {2.3f, -THIGH}, {3, -5}, {2.2f, 0}});
        mesh.Lathe(side.shin, Trousers, 7, {{2, -4}, {2.3f, 0}});
        mesh.Lathe(side.shin, Leather, 7, {{1.7f, -SHIN}, {2.2f, -5}, {2.7f, -3}, {0, -3}});
        AddFoot(mesh, side.foot, Leather, 2.1f);
        mesh.Lathe(side.upper_arm, Brass, 8, {{0, -1}, {3.2f, -1.6f}, {2.6f, 1.4f}, {0, 2.8f}});
        mesh.Lathe(side.upper_arm, Shirt, 7, {{0, -UPPER_ARM - 1.5f}, {1.8f, -UPPER_ARM}, {2.2f, 0}});
        mesh.Lathe(side.forearm, Leather, 7, {{0, -10}, {1.7f, -8.5f}, {1.3f, -6.5f}, {2.1f, -1.5f}, {1.6f, 0}});
    }
    // The forearm points about 88 degrees forward from hanging, so a pitch of 90 back brings the
    // gun's own axes upright again.
    AddScatterGun(mesh, body.sides[RIGHT].forearm.At(1.2f, 0, -8.2f).Pitch(90));
    return mesh;
}

Mesh Sentinel(int frame) {
    const Skeleton body = Assemble(SentinelStance(frame), 4.8f, 11.5f);
    // Its lights sink into the stone as it dies.
    const float life = frame < SENTINEL_DEATH.first ? 1 : 1 - Phase(frame, SENTINEL_DEATH);
    Mesh mesh;
    mesh.Lathe(body.hips.Sized(0.8f, 1, 1), Teal, 6, {{0, -4}, {3, -4}, {6.4f, 1}, {0, 2}});
    mesh.Lathe(body.chest, Copper, 8, {{3, 0}, {3, 6}});
    mesh.Ring(body.chest.At(0, 0, 3), Brass, 4.4f, 0.9f, 8);
    mesh.Lathe(body.chest.Sized(0.72f, 1, 1), Stone, 6, {{0, 4.5f}, {4.6f, 4.5f}, {9, 12.5f}, {8, 17}, {0, 18.5f}});
    mesh.Ring(body.chest.At(6.2f, 0, 12).Forward(), Brass, 3.9f, 1.1f, 8);
    // The place is scaled, not the profile, so the vertex count stays the same. `life` stays above
    // 0 because Phase stays below 1.
    mesh.Ball(body.chest.At(5.2f, 0, 12), Glyph, 3.1f * life);
    // Eight teeth stand 45 degrees apart, so each frame turns the gear by a quarter of that and
    // its outline repeats every four frames.
    mesh.Gear(body.chest.At(-7.6f, 0, 15).Forward().Yaw(frame * 45.0f / 4), Brass, 9, 8);

    mesh.Lathe(body.head, Teal, 8, {{3, -0.5f}, {4.4f, 2}, {4.2f, 5.5f}, {2.4f, 8}, {0, 8.8f}});
    mesh.Lathe(body.head.Sized(1, 0.12f, 1), Brass, 6, {{4.4f, 5}, {4.6f, 9}, {0, 12}});
    mesh.Lathe(body.head.At(0, 0, 3.8f).Forward(), Brass, 8, {{2.7f, 2}, {2.4f, 5.6f}, {0, 4.6f}});
    mesh.Ball(body.head.At(4.7f, 0, 3.8f), Fire, 1.8f * life);

    for (const Skeleton::Side& side : body.sides) {
        mesh.Lathe(side.thigh, Copper, 7, {{1.7f, -THIGH}, {1.7f, -6}, {2.7f, -5.5f}, {2.7f, 0}});
        mesh.Ball(side.shin, Brass, 2.9f, 7);
        mesh.Lathe(side.shin, Stone, 5, {{3.5f, -SHIN}, {2.5f, -2}, {0, -1}});
        AddFoot(mesh, side.foot, Teal, 3.3f);
        mesh.Lathe(side.upper_arm, Teal, 6, {{0, -2}, {4.6f, -2}, {4.2f, 2}, {1.4f, 4.4f}, {0, 8}});
        mesh.Lathe(side.upper_arm, Copper, 7, {{1.5f, -UPPER_ARM}, {1.8f, 0}});
        mesh.Ball(side.forearm, Brass, 2.4f, 7);
        mesh.Lathe(side.forearm, Stone, 5, {{0, -15}, {2.8f, -14.5f}, {3.9f, -10}, {2.3f, -1.5f}, {0, -1}});
        // The stone here has a radius of about 3.43 under the ring's 3.65, so the ring disappears
        // inside once its scale drops below 0.94. Both have five sides, which keeps their faces
        // aligned.
        mesh.Ring(side.forearm.At(0, 0, -7.5f).Sized(Mix(0.6f, 1, life)), Glyph, 3.65f, 0.45f, 5);
    }
    return mesh;
}

} // namespace sample
