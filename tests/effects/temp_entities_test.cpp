// The server's one-shot events, and the beams and emitters that they leave.
#include "effects/temp_entities.h"

#include "core/cvar.h"
#include "core/error.h"
#include "effects/beams.h"
#include "effects/emitters.h"
#include "formats/sprite.h"
#include "resources/model.h"
#include "support/effects_fixture.h"
#include "world/scene.h"

#include <gmock/gmock.h>

#include <variant>

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

// The wrapper gives a 16-bit field a type of its own. A bare int in the variant already means a
// byte, so Read can only choose SZ_PutShort by seeing this type.
struct Short {
    int value;
};

// A plain number is a byte.
using Payload = std::vector<std::variant<int, Short, Vec3, const char*>>;

// The offset is a 3-4-5 triangle: 60 along y and 80 up make a beam 100 units long. The segment
// counts, positions and angles expected further down rest on that length and slope, so a change
// here changes them too.
constexpr Vec3 BEAM_END = IN_AIR + Vec3{0, 60, 80};

Payload Beam(int entity, Vec3 end = BEAM_END) {
    return {Short{entity}, IN_AIR, end};
}

// Tests write a message into net_incoming, let the real parser read it, and then look at the
// global particle, light and entity lists. Those lists are shared, so a test that counts has to
// call Clear between messages.
class TempEntities : public testing::Test, public EffectsFixture {
protected:
    TempEntities() {
        // One 8 by 8 sprite serves under all five names, so beams can only be told apart by their
        // model's name.
        const Bytes sprite = formats::WriteSprite({{{{{formats::IndexedImage(8, 8)}}}}});
        for (const std::string name : {"bolt", "bolt2", "bolt3", "beam", "star2"})
            AddFile("progs/" + name + ".mdl", sprite);
    }

    // Fails unless `read` takes exactly the payload.
    static void Read(const Payload& payload, void (*read)()) {
        // The buffer is shared by all messages. Without the reset, the length compared below would
        // include the previous payload.
        SZ_Reset(net_incoming);
        for (const auto& field : payload) {
            // get_if gives null when the field holds another alternative, so the chain tries the
            // types in turn and leaves the string for last.
            if (const int* byte = std::get_if<int>(&field))
                SZ_PutByte(net_incoming, *byte);
            else if (const Short* number = std::get_if<Short>(&field))
                SZ_PutShort(net_incoming, number->value);
            else if (const Vec3* point = std::get_if<Vec3>(&field))
                SZ_PutPoint(net_incoming, *point);
            else
                SZ_PutString(net_incoming, std::get<const char*>(field));
        }
        InMsg_Rewind();
        read();
        // The two checks catch opposite mistakes: a reader that takes too little stops short of
        // the length, and one that takes too much sets the overrun flag.
        EXPECT_EQ(inmsg_cursor, net_incoming.length);
        EXPECT_FALSE(inmsg_overrun);
    }

    // The payload is taken by value because the type is put in front of it, as a plain int and so
    // as one byte.
    static void Send(int type, Payload payload) {
        payload.insert(payload.begin(), type);
        Read(payload, CL_ParseTEnt);
    }

    // Segments are laid in half of the frames: those of the first such frame, or none.
    static std::span<ClientEntity*> Segments() {
        // The list is emptied first, so what is found was laid by this call. The result is a view
        // of that shared list: use it before the next call clears it.
        visible_entities.Clear();
        for (int frame = 0; frame < 30 && visible_entities.All().empty(); frame++)
            CL_UpdateBeams();
        return visible_entities.All();
    }

    // Of an emitter of rings, which makes one particle in each frame that it runs.
    int FramesRun(EmitterLife life, int seconds, int hundredths) {
        Clear();
        Send(TE_STATICFX,
             {1, IN_AIR, Vec3{}, static_cast<int>(EmitterKind::Ring), static_cast<int>(life), seconds, hundredths, 0});
        // Twenty frames 0.25 seconds apart cover five seconds. A result of 20 therefore means that
        // the emitter outlived the loop.
        for (int frame = 0; frame < 20; frame++) {
            CL_UpdateBeams();
            Wait(0.25);
        }
        return static_cast<int>(Particles().size());
    }
};

TEST_F(TempEntities, EveryTypeReadsItsPayloadAndShows) {
    const Payload point{IN_AIR}, line{IN_AIR, IN_AIR + Vec3{20, 0, 0}, Vec3{}};
    // Where a payload carries a count, the particles follow it: the short 300 of type 14 gives
    // 300, and its -1 gives none. Beams and the emitter expect 0, because parsing only records
    // them and CL_UpdateBeams shows them later.
    const struct {
        int type;
        Payload payload;
        size_t particles;
        float light = 0;
        size_t by_chance = 0; // further particles, at most
    } cases[] = {
        {0, point, 124, 0, 17},
        {1, point, 140, 0, 32},
        {2, point, 11, 0, 16},
        {3, point, 324, 500},
        {4, point, 320, 300},
        {5, Beam(2), 0},
        {6, Beam(2), 0},
        {7, point, 52},
        {8, point, 26},
        {9, Beam(2), 0},
        {10, point, 1024},
        {11, point, 512},
        {12, {IN_AIR, 16, 8}, 384, 300},
        {13, Beam(2), 0},
        {14, {IN_AIR, BEAM_END, Short{300}}, 300},
        {15, {IN_AIR, BEAM_END, Short{-1}}, 0},
        {16, point, 0},
        {17, line, 6, 0, 6},
        {18, {IN_AIR, Vec3{}, Vec3{}, 7, 1, 2, 3, 4, 5}, 7},
        {19, point, 320, 20},
        {20, point, 22, 80},
        {21, point, 72, 280},
        {22, point, 22, 80},
        {46, line, 20},
        {47, Beam(2), 0},
        {48, {Short{2}, IN_AIR, BEAM_END, 0, "progs/beam.mdl"}, 0},
        {49, {1, IN_AIR, Vec3{}, 1, 2, 3, 4, 5}, 0},
        {50, point, 16},
        {51, point, 6},
        {52, {IN_AIR, Vec3{}, Vec3{}, 9, 0}, 9},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        Clear();
        Send(row.type, row.payload);
        // With by_chance left at 0 the two bounds meet and the count must be exact. Type 0 may
        // give anything from 124 to 141.
        EXPECT_GE(Particles().size(), row.particles);
        EXPECT_LE(Particles().size(), row.particles + row.by_chance);
        // Row 5 expects no light straight after row 4 left one of radius 300, so the Clear above
        // matters for this check as well.
        EXPECT_EQ(dynamic_lights[0].radius, row.light);
    }
}

TEST_F(TempEntities, FieldsReachTheirParticles) {
    Send(TE_CUSTOMFX, {IN_AIR, Vec3{10, 20.5f, 30}, Vec3{1, 2, 3}, 1, 40, 2, 50, 60, PT_SPARK});
    const Particle& custom = *particle_active_list;
    // The colour travels as a point and loses its fraction: 20.5 arrives as 20.
    EXPECT_EQ(custom.color, (Rgb{10, 20, 30}));
    EXPECT_EQ(custom.velocity, (Vec3{1, 2, 3}));
    EXPECT_EQ(std::tuple(custom.texture, custom.bounce, custom.size, custom.die, custom.type),
              std::tuple(40, 2, 50, cl.time + 60, PT_SPARK));

    // Here the velocity comes before the colour, the reverse of the custom effect above. Different
    // numbers in the two points would expose a swap.
    Send(TE_PARTICLEBLAST, {IN_AIR, Vec3{4, 5, 6}, Vec3{7, 8, 9}, 1, 0});
    // Nothing was cleared since the custom particle, so this also relies on new particles going to
    // the head of the list.
    EXPECT_EQ(particle_active_list->origin, IN_AIR);
    EXPECT_EQ(particle_active_list->velocity, (Vec3{4, 5, 6}));
    EXPECT_EQ(particle_active_list->color, (Rgb{7, 8, 9}));

    Clear();
    Read({IN_AIR, 16, -32, 0, 2, 100}, R_ReadParticleMessage);
    EXPECT_EQ(Particles().size(), 2u);
    // The direction bytes count sixteenths and the result is multiplied by 15: 16 becomes 1 and
    // then 15, -32 becomes -2 and then -30.
    EXPECT_EQ(particle_active_list->velocity, (Vec3{15, -30, 0}));
    EXPECT_NEAR(particle_active_list->color.r, 101.5, 1.5);
}

TEST_F(TempEntities, BlastShakesTheViewAndGrowsWithExtraEffects) {
    Cvar_Set("extra_fx", "6");
    Send(TE_BLAST, {IN_AIR});
    EXPECT_EQ(Particles().size(), 324u + 22);
    EXPECT_EQ(Glows(GlowKind::Spark).size(), 96u);
    EXPECT_EQ(Glows(GlowKind::Fire).size(), 20u);
    EXPECT_EQ(FlareCount(), 1);
    // The punch and the colour shift live in cl, outside the particle lists, so they need checks
    // of their own.
    EXPECT_EQ(cl.punch_angle.x, 1);
    EXPECT_EQ(cl.color_shifts[CSHIFT_BONUS].percent, 10);
}

TEST_F(TempEntities, WhatTheServerGetsWrongEndsOnlyTheGame) {
    // An error leaves the parser early, so the checks at the end of Read do not run for these
    // messages.
    const auto error = [](int type, Payload payload) { return ErrorText<HostError>([&] { Send(type, payload); }); };
    EXPECT_EQ(error(23, {IN_AIR}), "CL_ParseTEnt: bad type");
    // The payload stops after its version byte, which must be enough for the refusal.
    EXPECT_EQ(error(TE_STATICFX, {2}), "StaticFX proto unsuported version 2 \n");
    EXPECT_THAT(error(TE_LIGHTNINGX, {Short{2}, IN_AIR, BEAM_END, 0, "progs/none.mdl"}), HasSubstr("progs/none.mdl"));
}

TEST_F(TempEntities, BeamIsAChainThatItsEntityRenews) {
    // Both beams belong to entity 2, so the second has to take the place of the first. If both
    // stayed, there would be more than four segments and some would carry the other model.
    Send(TE_BOLT1, Beam(2, IN_WATER));
    Send(TE_BOLT2, Beam(2));
    const std::span<ClientEntity*> chain = Segments();
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[3]->model->name.view(), "progs/bolt2.mdl");
    // Segments lie 30 units apart, at 0, 30, 60 and 90 along the 100. The fourth is at 90 times
    // the slope (0.6, 0.8), which is 54 along y and 72 up.
    EXPECT_NEAR(Length(chain[3]->origin - IN_AIR - Vec3{0, 54, 72}), 0, 0.01);
    // The pitch is the arctangent of 80/60, about 53.13 degrees, cut to a whole number.
    EXPECT_EQ(chain[3]->angles.x, 53);
    EXPECT_EQ(chain[3]->angles.y, 90);

    // The beam is again 100 units long, but short steps give five segments where there were four.
    // Without roll, all three angles can be compared exactly.
    Send(TE_LIGHTNINGX,
         {Short{2}, IN_AIR, IN_AIR - Vec3{0, 0, 100}, BEAM_SHORT_STEPS | BEAM_NO_ROLL, "progs/beam.mdl"});
    ASSERT_EQ(Segments().size(), 5u);
    EXPECT_EQ(visible_entities.All()[0]->angles, (Vec3{270, 0, 0}));

    // Nothing renews the beam during this wait, so its time runs out. Segments then finds nothing
    // in any of its 30 frames.
    Wait(0.21);
    EXPECT_TRUE(Segments().empty());
}

TEST_F(TempEntities, BeamFollowsTheViewEntity) {
    Send(TE_BOLT1, Beam(cl.view_entity));
    CL_ViewEntity().origin = {100, 0, 50};
    ASSERT_EQ(Segments().size(), 4u);
    EXPECT_EQ(visible_entities.All()[0]->origin, (Vec3{100, 0, 50}));
    // The end moves along with the start: the entity's (100, 0, 50) plus the beam's own (0, 60,
    // 80) gives the place of the light.
    EXPECT_EQ(dynamic_lights[0].origin, (Vec3{100, 60, 130}));
}

TEST_F(TempEntities, FullTablesDropTheNewcomer) {
    // Entities 2 to 241 make 240 beams. Each needs its own number, since a repeated one would
    // renew a beam and not fill a new slot.
    for (int entity = 2; entity < 242; entity++)
        Send(TE_BOLT1, Beam(entity));
    const Payload emitter{1, IN_AIR, Vec3{}, 0, 0, 0, 0, 0};
    for (int count = 0; count < 340; count++)
        Send(TE_STATICFX, emitter);
    EXPECT_THAT(TakeOutput(), Not(ContainsRegex("overflow|OVERFLOW")));

    Send(TE_BOLT1, Beam(242));
    Send(TE_STATICFX, emitter);
    EXPECT_EQ(TakeOutput(), "beam list overflow!\nOVERFLOW: PRJ flood\n");

    // After clearing, the same two messages must be accepted in silence, which shows that both
    // tables were emptied.
    CL_ClearEffects();
    Send(TE_BOLT1, Beam(242));
    Send(TE_STATICFX, emitter);
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(TempEntities, EveryEmitterKindShowsItsOwnParticles) {
    const std::pair<int, std::set<int>> cases[] = {
        {1, {PT_FLAME}},
        {2, {PT_FLAME}},
        {3, {}},
        {4, {PT_RING}},
        {5, {PT_RING}},
        {7, {PT_COLUMN, PT_STATIC}},
        {8, {PT_EMBER, PT_SPARK}},
        {9, {PT_STATIC, PT_PUFF}},
        {10, {PT_SMOKE_PUFF, PT_SPARK}},
        {11, {PT_STATIC}},
    };
    for (const auto& [kind, types] : cases) {
        Clear();
        Send(TE_STATICFX, {1, IN_AIR, Vec3{}, kind, static_cast<int>(EmitterLife::WholeLevel), 0, 100, 0});
        // The loop never waits, so all the frames share one time and an emitter's particles pile
        // up until their types are collected.
        for (int frame = 0; frame < 1000; frame++)
            CL_UpdateBeams();
        EXPECT_EQ(ParticleTypes(), types) << "kind " << kind;
    }
}

TEST_F(TempEntities, EmittersEndAsTheirLifeSays) {
    EXPECT_EQ(FramesRun(EmitterLife::OneFrame, 9, 100), 1);
    EXPECT_EQ(FramesRun(EmitterLife::Fading, 9, 25), 2);
    EXPECT_EQ(FramesRun(EmitterLife::Fading, 9, 15), 1);
    // The runs fall at 0, 0.25 and so on up to 1.25 seconds. The first frame past the one-second
    // end still makes its particle, hence six and not five.
    EXPECT_EQ(FramesRun(EmitterLife::UntilEnd, 1, 100), 6);
    EXPECT_EQ(FramesRun(EmitterLife::Decaying, 2, 100), 3);
    EXPECT_EQ(FramesRun(EmitterLife{77}, 1, 100), 20);
    Cvar_Set("r_staticfx", "0");
    EXPECT_EQ(FramesRun(EmitterLife::WholeLevel, 1, 100), 0);
}

TEST_F(TempEntities, EmittersRunWhenTheBeamsFindNoRoom) {
    Cvar_Set("gl_xrayblast", "0"); // or the beam's end would add emitters of its own
    Send(TE_BOLT1, Beam(2));
    CL_AddStaticFX(IN_AIR, EmitterKind::Ring, EmitterLife::WholeLevel, 0, 1);
    // This takes temporary entities until none is left, so the beam cannot get one for its
    // segments. CL_UpdateBeams must still go on to the emitters.
    while (CL_AllocTempEntity()) {
    }
    for (int frame = 0; frame < 20; frame++) {
        // With the pool emptied in each frame, the ring found below must have been made in that
        // same frame.
        R_ParticlePoolReset();
        CL_UpdateBeams();
        EXPECT_EQ(particle_active_list->type, PT_RING);
    }
}

} // namespace
