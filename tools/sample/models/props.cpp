// Weapons, items and scenery. Lengths are in world units.
#include "sample/models/props.h"

namespace sample {

namespace {

using enum Material;

// Builds each prop by adding lathed profiles, rings, balls and rods to a mesh, each under a Place
// that moves, turns or sizes it. Places chain from the outside in, so a later step works in the
// frame left by the earlier ones. The guns have one shared builder each, used both for the item on
// the ground and for the view in the hand. Animated meshes take a phase and make the same calls in
// the same order at every phase, so only positions and normals change.
constexpr float BEAM_LINK = 30;
constexpr float ITEM_HEIGHT = 14;

void AddGrip(Mesh& mesh, const Place& place) {
    mesh.Lathe(place.Pitch(18).Sized(1.3f, 0.8f, 1), Leather, 6, {{0, -3.6f}, {0.9f, -3.3f}, {0.7f, -1}, {0.8f, 1}});
}

// Its nose points along z.
void AddRocket(Mesh& mesh, const Place& place) {
    // Each pair of a lathe profile is a radius and a height along the place's z axis. A radius of
    // 0 closes the end.
    mesh.Lathe(place, Brass, 8, {{0, -6}, {1, -6}, {1.7f, -3}, {1.7f, 3}});
    mesh.Lathe(place, Red, 8, {{1.7f, 3}, {1.3f, 5.2f}, {0, 7.5f}});
    // The fins are two flat four-sided lathes at right angles; the 0.08 squeezes each into a thin
    // blade.
    for (float yaw : {0.0f, 90.0f})
        mesh.Lathe(place.Yaw(yaw).Sized(1, 0.08f, 1), Iron, 4, {{0, -6.5f}, {3.2f, -7}, {3, -4.5f}, {1.4f, -2}});
}

// The bearer's glove and sleeve, and a flash that hides inside the barrel except just after the shot.
Mesh GunInView(void (*add_gun)(Mesh&, const Place&), Place rest, Vec3 muzzle, float kick, float phase) {
    // The kick is at its full strength from just after phase 0 until 0.15, then eases out to
    // nothing at 1. With a kick of 3, phase 0.575 is halfway, so the gun sits 1.5 units back and
    // is pitched by 2.4 degrees.
    const float recoil = phase > 0 ? kick * SmoothStep(1, 0.15f, phase) : 0;
    const Place gun = rest.At(-recoil, 0, 0).Pitch(-1.6f * recoil);
    Mesh mesh;
    add_gun(mesh, gun);
    mesh.Ball(gun.At(-0.3f, -0.2f, -1.4f).Sized(1.2f, 1, 1.1f), Leather, 1.7f);
    mesh.Rod(gun, Shirt, {-1, -0.4f, -1.8f}, {-8, -2.5f, -4}, 1.6f, 8);

    // The second hand hangs from the gun's place, so it follows the recoil with the barrel.
    const Place hand = gun.At(7.5f, 0.5f, -0.5f);
    mesh.Ball(hand.Sized(1.5f, 1.1f, 0.8f), Leather, 1.5f);
    for (int finger = 0; finger < 4; finger++)
        mesh.Ball(hand.At(finger * 0.85f - 1.2f, 1.25f, 0.9f).Sized(0.45f, 0.45f, 1), Leather, 1, 7);
    mesh.Rod(hand, Brass, {-1, 0.5f, -0.5f}, {-2, 1.2f, -1.4f}, 1.35f, 8);
    mesh.Rod(hand, Shirt, {-1.5f, 0.8f, -1}, {-8, 5, -7}, 1.25f, 8);

    const bool flashing = phase > 0 && phase < 0.25f;
    // Outside the flash the tongues are still built, but at a twentieth of their size and 3 units
    // behind the muzzle. Leaving them out would change the number of vertices between phases.
    const Place flash = gun.At(muzzle.x - (flashing ? 0 : 3), muzzle.y, muzzle.z).Forward().Sized(flashing ? 1 : 0.05f);
    for (int tongue = 0; tongue < 5; tongue++)
        mesh.Lathe(flash.Yaw(tongue * 72).Pitch(32), Fire, 4, {{0, 0}, {1, 2.5f}, {0, 8.5f}});
    return mesh;
}

// The planet sits on the hub's x axis at the end of its arm, so the caller moves it along its
// orbit by turning the hub.
void AddPlanet(Mesh& mesh, const Place& hub, float orbit, float radius, Material material) {
    mesh.Rod(hub, Brass, {}, {orbit, 0, 0}, 0.35f, 3);
    mesh.Ball(hub.At(orbit, 0, 0), material, radius);
}

} // namespace

void AddScatterGun(Mesh& mesh, const Place& place) {
    // Forward lays the lathe's axis along the gun, so heights in the profiles below are distances
    // along the barrel. The 1.6 is repeated in the muzzle position in ScatterGunInView and must
    // change with it.
    const Place bore = place.At(0, 0, 1.6f).Forward();
    AddGrip(mesh, place);
    mesh.Lathe(bore.Sized(1, 1.25f, 1), Brass, 8, {{0, -2.4f}, {0.9f, -2}, {1.3f, -0.5f}, {1.3f, 3.6f}, {0.9f, 4.2f}});
    // The two barrels are 1.6 apart and at most 0.75 in radius, which leaves a gap of 0.1 between
    // them at the breech.
    for (float side : {-0.8f, 0.8f}) {
        mesh.Lathe(bore.At(0, side, 0), Steel, 8, {{0.75f, 3.5f}, {0.68f, 13}});
        // The profile starts inside the steel barrel, flares out and then returns to the axis at
        // 13.5, which makes a hollow 1.7 deep in the muzzle.
        mesh.Lathe(bore.At(0, side, 0), Brass, 8, {{0.68f, 12.6f}, {0.8f, 14}, {1.2f, 15.2f}, {0, 13.5f}});
    }
    mesh.Ring(bore.At(0, 0, 9.5f).Sized(0.62f, 1.1f, 1), Copper, 1.6f, 0.45f, 8);
    mesh.Lathe(bore.At(1, 0, 0).Sized(0.7f, 1, 1), Leather, 6, {{1.2f, 4}, {1.2f, 9}, {0, 10}});
    mesh.Lathe(bore.At(-1.35f, 0, 0), Glyph, 8, {{0.42f, 0}, {0.42f, 3}});
    for (float end : {0.0f, 3.0f})
        mesh.Lathe(bore.At(-1.35f, 0, end), Copper, 8, {{0, -0.5f}, {0.6f, -0.3f}, {0.6f, 0.3f}, {0, 0.5f}});
}

void AddLauncher(Mesh& mesh, const Place& place) {
    // The height of 2.2 is also the muzzle height that LauncherInView passes on; the two must
    // agree for the flash to leave the bore.
    const Place bore = place.At(0, 0, 2.2f).Forward();
    AddGrip(mesh, place);
    mesh.Lathe(bore, Teal, 10, {{0, -6}, {1.4f, -5.6f}, {2, -4}, {2, 5}, {1.6f, 6}});
    mesh.Lathe(bore, Copper, 10, {{1.6f, 5.5f}, {1.5f, 13}});
    mesh.Lathe(bore, Brass, 10, {{1.5f, 12}, {2.1f, 13.5f}, {2.2f, 15.5f}, {1.6f, 15.5f}, {0, 11}});
    for (float along : {-3.0f, 4.6f})
        mesh.Ring(bore.At(0, 0, along), Brass, 2.25f, 0.55f, 10);
    for (float along : {7.2f, 8.6f, 10.0f})
        mesh.Ring(bore.At(0, 0, along), Glyph, 1.75f, 0.22f, 10);
    mesh.Lathe(bore.At(-2.5f, 0.7f, 0), Brass, 8, {{0, 0.2f}, {0.5f, 0}, {0.4f, 3}, {0.65f, 4.5f}, {0, 4.3f}});
    mesh.Gear(place.At(1.2f, 2.1f, 2.4f).Roll(90), Brass, 1.4f, 7);
}

Mesh ScatterGunInView(float phase) {
    // The muzzle is given in the gun's own frame: 15 is just short of the barrels' end at 15.2.
    return GunInView(AddScatterGun, Place().At(13, -5.5f, -7.6f), {15, 0, 1.6f}, 3, phase);
}

Mesh LauncherInView(float phase) {
    return GunInView(AddLauncher, Place().At(14.5f, -6.5f, -9), {15.5f, 0, 2.2f}, 4, phase);
}

Mesh ScatterGun() {
    Mesh mesh;
    // The shift centres the gun on the item's origin. At 1.6 times the size its body runs from 2.4
    // behind the grip to 15.2 ahead, so from about -13.8 to 14.3.
    AddScatterGun(mesh, Place().At(-10, 0, ITEM_HEIGHT).Sized(1.6f));
    return mesh;
}

Mesh Launcher() {
    Mesh mesh;
    AddLauncher(mesh, Place().At(-8, 0, ITEM_HEIGHT).Sized(1.7f));
    return mesh;
}

Mesh HealthFlask() {
    const Place foot = Place().At(0, 0, 4);
    Mesh mesh;
    mesh.Lathe(foot, Red, 10, {{2.5f, 1}, {5.8f, 3.5f}, {7, 7.5f}, {5.6f, 11.5f}, {2, 14}});
    mesh.Lathe(foot, Brass, 8, {{0, 0}, {4.5f, 0}, {2.5f, 1.6f}});
    mesh.Lathe(foot, Brass, 8, {{3, 13.2f}, {1.7f, 14.8f}, {1.7f, 17}, {2.6f, 18}, {0, 18}});
    mesh.Lathe(foot, Glyph, 4, {{0.9f, 18}, {1.6f, 20}, {0, 22.5f}});
    mesh.Ring(foot.At(0, 0, 7.5f), Brass, 7.3f, 0.8f, 10);
    // One badge faces each way. Its disc starts at 5.5, inside the glass of radius 7, and ends at
    // 7.8, so it has no visible gap behind it.
    for (float yaw : {0.0f, 180.0f}) {
        const Place badge = foot.At(0, 0, 7.5f).Yaw(yaw).Forward();
        mesh.Lathe(badge, Ivory, 8, {{3, 5.5f}, {3, 7.6f}, {0, 7.8f}});
        mesh.Lathe(badge.Yaw(45), Red, 4, {{1.4f, 7.6f}, {0, 9}});
    }
    return mesh;
}

Mesh Breastplate() {
    const Place waist = Place().At(0, 0, 7);
    Mesh mesh;
    // Squeezing x to 0.65 makes the round lathe a chest that is wider than it is deep. The rings
    // below use slightly larger factors so that they stand out from the steel.
    mesh.Lathe(waist.Sized(0.65f, 1, 1), Steel, 10,
               {{0, 1}, {7.4f, 0}, {6, 4}, {8.4f, 11}, {8, 15.5f}, {3.6f, 18.5f}, {0, 16}});
    mesh.Ring(waist.At(0, 0, 4).Sized(0.68f, 1, 1), Brass, 6.7f, 1, 10);
    mesh.Ring(waist.At(0, 0, 18.5f).Sized(0.8f, 1, 1), Brass, 4.2f, 0.9f, 10);
    for (float side : {-1.0f, 1.0f}) {
        mesh.Lathe(waist.At(0, side * 8.8f, 15).Roll(side * -28), Brass, 8, {{0, 0}, {4, -1}, {3.1f, 1.6f}, {0, 2.8f}});
        // The gem's base at 5 lies within the plate, which is about 5.4 deep at this height, and
        // its tip at 7.2 stands clear.
        mesh.Lathe(waist.At(0, 0, 11.5f).Pitch(side * 90).Yaw(45), Glyph, 4, {{2, 5}, {0, 7.2f}});
    }
    return mesh;
}

Mesh ShellBox() {
    const Place foot = Place().At(0, 0, 5);
    Mesh mesh;
    mesh.Lathe(foot.Sized(0.65f, 1, 1), Teal, 4, {{0, 0}, {7.5f, 0}, {8.5f, 6}, {0, 6}});
    mesh.Ring(foot.At(0, 0, 6).Sized(0.67f, 1, 1), Brass, 9, 0.9f, 4);
    for (int shell = 0; shell < 6; shell++) {
        // The remainder picks one of two columns and the shift one of three rows: shell 5 lands at
        // x 2.3, y 4.8.
        const Place place = foot.At(shell % 2 * 4.6f - 2.3f, (shell >> 1) * 4.8f - 4.8f, 6);
        mesh.Lathe(place, Red, 8, {{1.7f, 0}, {1.7f, 5}});
        mesh.Lathe(place, Brass, 8, {{1.75f, 5}, {1.75f, 7}, {2.1f, 7.6f}, {0, 7.8f}});
    }
    return mesh;
}

Mesh RocketRack() {
    const Place middle = Place().At(0, 0, ITEM_HEIGHT + 1);
    Mesh mesh;
    // Turning before moving puts the rockets on a circle of radius 3.8. Their bodies reach 3.8 +
    // 1.7 * 1.4, about 6.2, just within the ring of 6.6.
    for (float yaw : {0.0f, 120.0f, 240.0f})
        AddRocket(mesh, middle.Yaw(yaw).At(3.8f, 0, 0).Sized(1.4f));
    mesh.Ring(middle, Teal, 6.6f, 1.6f, 9);
    return mesh;
}

Mesh Rocket() {
    Mesh mesh;
    AddRocket(mesh, Place().Forward());
    // This axis points opposite to the rocket's nose, so a height of 6 is where the tail ends and
    // the flame begins.
    mesh.Lathe(Place().Pitch(-90), Fire, 6, {{0.8f, 6}, {1.5f, 8}, {0, 14}});
    return mesh;
}

// The seed alone decides the shape. The bolt starts at the origin and bends at points 5 units
// apart along x.
Mesh Lightning(Material material, uint32_t seed) {
    constexpr int KINKS = 6;
    Random random(seed);
    Mesh mesh;
    Vec3 from;
    for (int kink = 1; kink <= KINKS; kink++) {
        // The last point has no sideways reach, so the bolt ends on the axis at x 30, where
        // another link can begin without a break.
        const float reach = kink < KINKS ? 3 : 0;
        const Vec3 to = {BEAM_LINK * kink / KINKS, random.Between(-reach, reach), random.Between(-reach, reach)};
        mesh.Rod({}, material, from, to, 0.5f, 3);
        from = to;
    }
    return mesh;
}

Mesh Chain() {
    constexpr int LINKS = 6;
    Mesh mesh;
    for (int link = 0; link < LINKS; link++)
        mesh.Ring(Place().At(BEAM_LINK * (link + 0.5f) / LINKS, 0, 0).Roll(link * 90).Sized(1.7f, 1, 1), Brass, 2, 0.6f,
                  7);
    return mesh;
}

Mesh Star() {
    Mesh mesh;
    for (const Place& axis : {Place(), Place().Forward(), Place().Roll(90)})
        mesh.Lathe(axis, Glyph, 4, {{0, -7}, {1.1f, 0}, {0, 7}});
    return mesh;
}

Mesh Torch(float phase) {
    Mesh mesh;
    mesh.Lathe({}, Brass, 8, {{1, -6.5f}, {3.6f, -4.5f}, {5.2f, -1}, {5.8f, 0}, {4.6f, 0}});
    mesh.Lathe({}, Fire, 8, {{4.6f, -0.2f}, {0, 1}});
    mesh.Lathe({}, Iron, 6, {{0, -20}, {1.5f, -17}, {0.7f, -15}, {1.2f, -6}});
    mesh.Ring(Place().At(0, 0, -11), Copper, 1.9f, 0.9f, 8);
    mesh.Rod({}, Iron, {0, 0, -11}, {-12, 0, -11}, 0.7f);
    mesh.Rod({}, Iron, {0, 0, -16}, {-12, 0, -11.5f}, 0.5f);
    for (int tongue = 0; tongue < 4; tongue++) {
        // The wave is used below only at whole multiples of its rate, so phase 1 gives the same
        // pose as phase 0 and the animation loops. The 0.37 keeps the tongues from moving in step.
        const float wave = TAU * (phase + 0.37f * tongue);
        const float size = tongue == 0 ? 1 : 0.62f;
        // Tongue 0 is the large one in the middle; the other three stand 2 units out, a third of a
        // turn apart.
        const Place root = Place().Yaw(tongue * 120).At(tongue == 0 ? 0 : 2, 0, 0);
        const Place swaying = root.Pitch(7 * std::sin(wave)).Roll(7 * std::cos(2 * wave));
        mesh.Lathe(swaying.Sized(size, size, size * (1 + 0.22f * std::sin(3 * wave))), Fire, 7,
                   {{1.8f, 0}, {3, 3}, {1.7f, 7}, {0, 13}});
    }
    return mesh;
}

Mesh Orrery(float phase) {
    // Each yaw below uses a whole multiple of this turn, so everything is back in place at phase
    // 1. A fraction such as 1.5 would make the loop jump.
    const float turn = 360 * phase;
    Mesh mesh;
    mesh.Ball({}, Fire, 5.2f, 12);
    mesh.Lathe({}, Brass, 6, {{0, -26}, {1.6f, -24}, {0.5f, -21}, {0.5f, 21}, {1.6f, 24}, {0, 26}});
    mesh.Ring(Place().Yaw(turn).Roll(90), Brass, 24, 1.1f, 24);
    mesh.Ring(Place().Yaw(turn).Pitch(23), Copper, 23, 1.3f, 24);
    mesh.Ring(Place().Yaw(-turn).Roll(65), Glyph, 21, 0.4f, 24);
    mesh.Gear(Place().At(0, 0, -17).Yaw(-turn), Copper, 5, 8);
    // The pitch comes after the yaw, so the arm keeps its slope all the way round and the planet
    // circles at a constant height.
    AddPlanet(mesh, Place().Yaw(4 * turn).Pitch(-8), 8, 1.9f, Red);
    AddPlanet(mesh, Place().Yaw(2 * turn + 130).Pitch(6), 12.5f, 2.9f, Teal);

    const Place outer = Place().Yaw(turn + 250).Pitch(-4);
    AddPlanet(mesh, outer, 17, 2.7f, Ivory);
    // The ring repeats the planet's distance of 17 along the same arm; the two must change
    // together.
    mesh.Ring(outer.At(17, 0, 0).Roll(25), Brass, 4, 0.35f, 10);
    return mesh;
}

Mesh GrassTuft(float phase) {
    constexpr int BLADES = 12;
    // The fixed seed gives every phase the same draws in the same order, so blades keep their
    // place, length and lean while only the wind moves them. A draw that depended on the phase
    // would make the tuft flicker.
    Random random(5);
    Mesh mesh;
    for (int blade = 0; blade < BLADES; blade++) {
        const float length = random.Between(5, 9), lean = random.Between(5, 30);
        const float wind = 6 * std::sin(TAU * phase + blade * 0.4f);
        // The wind is applied before the yaw, so it tips all blades the same way whichever way
        // they face. The roots start 2 units down, which hides their lower ends as they tip. Steps
        // of 137 degrees spread the blades without lining them up.
        const Place root = Place().At(0, 0, -2).Pitch(wind).Yaw(blade * 137).At(random.Between(0.5f, 4), 0, 0);
        mesh.Lathe(root.Pitch(lean).Sized(0.3f, 1, 1), Leaf, 3, {{0.55f, 0}, {0, 2 * length}});
    }
    // A sideways normal (1, 0, 0) becomes about (0.45, 0, 0.89).
    for (formats::PoseVertex& vertex : mesh.vertices)
        vertex.normal = Normalized(vertex.normal + Vec3{0, 0, 2}); // lit much like the lawn that it grows from
    return mesh;
}

} // namespace sample
