// The server's messages, written out by hand.
#include "client/client.h"
#include "client/cvars.h"
#include "core/args.h"
#include "core/command_buffer.h"
#include "core/host_state.h"
#include "platform/clock.h"
#include "support/client_fixture.h"

#include <gmock/gmock.h>

using formats::ByteWriter;
using testing::HasSubstr;
using namespace std::string_literals;

namespace {

// Feeds hand-written server messages to the client and checks the state in cl, the entity tables
// and the bytes it answers with. Connect leaves the client before the sign-on, while Join takes it
// through to a running level, so tests of the sign-on use the first and the others mostly the
// second. Receive has the client read a message at once, and Send leaves one waiting. TakeSent
// returns one message of the client's and removes it, so repeated calls walk through them in
// order.
struct Parse : testing::Test, ClientFixture {
    using ClientFixture::Run;

    // Entity 5 as the player's model, at `x` and a yaw in 256ths of a turn.
    void Move(float time, int x, int yaw = 0) {
        // Coordinates travel in eighths of a unit, so an x of 40 is sent as 320.
        Receive(ByteWriter().U8(7).F32(time).U8(0x93).U8(0x04).U8(5).U8(PLAYER_MODEL).I16(x * 8).U8(yaw));
    }
    ClientEntity& entity = client_entities[5];
};

TEST_F(Parse, AnswersEachSignOnStage) {
    Cvar_Set("_cl_name", "a\";quit\n");
    Cvar_Set("_cl_color", "77");
    Connect();
    Receive(ServerInfo().U8(25).U8(1));
    EXPECT_EQ(TakeSent(), "\4prespawn\0"s);
    EXPECT_EQ(cl.level_name, "The Room");
    Receive(ByteWriter().U8(25).U8(2));
    // The quote in the name becomes an apostrophe and the line break a blank, so the name can't
    // end its own command. The colour 77 splits into 4 * 16 + 13.
    EXPECT_EQ(TakeSent(), "\4name \"a';quit \"\n\0\4color 4 13\n\0\4spawn \0"s);
    Receive(ByteWriter().U8(25).U8(3));
    EXPECT_EQ(TakeSent(), "\4begin\0"s);
    // The first entity update completes the sign-on, with no number 4 sent by the server.
    Receive(ByteWriter().U8(0x80).U8(1));
    EXPECT_EQ(cl_persist.signon, 4);
}

// A setting may be as long as a line, but the server keeps 15 characters of a name, and the message holds 1 KB.
TEST_F(Parse, AnswersTheSignOnWithAsMuchOfALongNameAsTheServerKeeps) {
    for (const size_t length : {size_t{1000}, size_t{60'000}}) {
        Cvar_Set("_cl_name", std::string(length, 'n'));
        Cvar_Set("_cl_color", "0");
        Connect();
        Receive(ServerInfo().U8(25).U8(1));
        TakeSent();
        Receive(ByteWriter().U8(25).U8(2));
        EXPECT_EQ(TakeSent(), "\4name \"nnnnnnnnnnnnnnn\"\n\0\4color 0 0\n\0\4spawn \0"s) << length;
        EXPECT_EQ(std::string(cl_name.text).size(), length) << "kept whole";
    }
}

// What the player says while a level changes waits for the next level; an answer to the last one's sign-on does not.
TEST_F(Parse, ANewLevelKeepsThePlayersQueuedLinesAndDropsOldAnswers) {
    Join();
    Run("forward one");
    CL_WriteToServer(); // on its way, and unacknowledged until the server reads it
    Receive(ServerInfo().U8(25).U8(1));
    Run("forward two");
    Receive(ServerInfo().U8(25).U8(1)); // the level changes again before the first answer could go
    Run("forward three");
    EXPECT_THAT(TakeSent(), testing::EndsWith("\4forward one\0"s)); // after a move
    // The first prespawn is gone, and the second stands where the later level asked for it,
    // between the lines typed before and after.
    EXPECT_EQ(TakeSent(), "\4forward two\0\4prespawn\0\4forward three\0"s);
}

TEST_F(Parse, WhatAnUpdateOmitsComesFromTheBaseline) {
    Join();
    // The baseline puts entity 300 at 8, 16 and 24 eighths, which is the (1, 2, 3) expected at the
    // end.
    Receive(ByteWriter().U8(22).I16(300).U8(2).U8(7).U8(0).U8(0).I16(8).U8(0).I16(16).U8(64).I16(24).U8(0));
    ByteWriter full;
    full.U8(7).F32(2).U8(0xFF).U8(0x7F).I16(300).U8(2).U8(9).U8(2).U8(3).U8(4);
    // Angles are bytes of 360 / 256 degrees: 32 is 45, -64 is -90 and 16 is 22.5.
    Receive(full.I16(80).U8(32).I16(-160).U8(-64).I16(240).U8(16));
    const ClientEntity& far = client_entities[300];
    EXPECT_EQ(far.origin, (Vec3{10, -20, 30}));
    EXPECT_EQ(far.angles, (Vec3{45, -90, 22.5f}));
    EXPECT_EQ(std::tuple(far.frame, far.colormap, far.skin, far.effects), std::tuple(9, 2, 3, 4));
    EXPECT_EQ(dynamic_lights[0].key, 300);

    // Names the entity and gives no values, so what the last update set must fall back to the
    // baseline and not linger.
    Receive(ByteWriter().U8(7).F32(3).U8(0xA1).U8(0x40).I16(300));
    EXPECT_EQ(far.origin, (Vec3{1, 2, 3}));
    EXPECT_EQ(std::tuple(far.frame, far.colormap, far.effects), std::tuple(7, 0, 0));
}

TEST_F(Parse, EntitiesGlideTeleportAndVanish) {
    Join();
    Move(2, 0, 120);
    // Keeps the clock at the time set below while the message is read.
    host_frame_seconds = 0;
    cl.time = 2.15; // half of the 0.1 s that a longer gap is cut to
    // The gap of 0.2 s is cut to 0.1, so the glide runs from 2.1 to 2.2 and 2.15 is halfway: x is
    // 20 of 40. The yaw goes from 168.75 to -168.75 degrees by the short way, through 180.
    Move(2.2f, 40, -120);
    EXPECT_NEAR(entity.origin.x, 20, 0.01);
    EXPECT_NEAR(entity.angles[YAW], 180, 0.01);
    EXPECT_THAT(visible_entities.All(), testing::Contains(&entity));

    // A jump of 160 units is too far for a glide, so the entity is at its new place at once.
    Move(2.3f, 200);
    EXPECT_EQ(entity.origin.x, 200);

    // An update that doesn't mention the entity takes it away.
    Receive(ByteWriter().U8(7).F32(2.4f));
    EXPECT_EQ(entity.model, nullptr);
    EXPECT_TRUE(visible_entities.All().empty());
}

TEST_F(Parse, ANewLevelKeepsNothingOfTheLastOnesEntities) {
    Join();
    Move(2, 0);
    entity.trail_time = 500;
    Receive(ServerInfo());
    EXPECT_EQ(entity.model, nullptr);
    EXPECT_EQ(entity.trail_time, 0);
}

TEST_F(Parse, ReadsThePlayersState) {
    Join();
    ByteWriter state;
    state.U8(15).I16(0x7E27).U8(10).U8(-5).U8(-2).U8(3).I32(0x80000001).U8(4).U8(50).U8(2);
    Receive(state.I16(-7).U8(11).U8(12).U8(13).U8(14).U8(15).U8(3));
    // Velocities are sent in sixteenths of their value, so 3 is 48.
    EXPECT_EQ(std::tuple(cl.view_height, cl.ideal_pitch, cl.punch_angle.x, cl.server_velocity[0].x),
              std::tuple(10, -5, -2, 48));
    EXPECT_TRUE(cl.on_ground && cl.in_water);
    // Bit 31 of the items was newly set, which notes the time of the pickup. It is also the sign
    // bit of the number.
    EXPECT_EQ(cl.item_times[31], cl.time);
    EXPECT_THAT(std::span(cl.stats).first(11), testing::ElementsAre(-7, 0, 2, 11, 50, 4, 12, 13, 14, 15, 3));

    com_standard_game = false;
    // Outside the standard game the weapon comes as the number of its bit, so 3 means 1 << 3 = 8.
    // The view height isn't sent and goes back to 22.
    Receive(ByteWriter().U8(15).I16(0).I32(0).I16(1).Zeros(5).U8(3));
    EXPECT_EQ(std::tuple(cl.view_height, cl.on_ground, cl.stats[STAT_ACTIVE_WEAPON]), std::tuple(22, false, 8));
}

TEST_F(Parse, KeepsStaticEntitiesAndCutsLongTexts) {
    Join();
    ByteWriter message;
    message.U8(45).U8(2).Zeros(12).U8(128).U8(45).U8(2).Zeros(12).U8(0);
    message.U8(13).U8(1).String(std::string(100, 'n')).U8(12).U8(63).String(std::string(100, 'm'));
    Receive(message.U8(39).String("echo from the server\n"));
    EXPECT_FLOAT_EQ(static_entities[0].alpha, 128 / 255.0f);
    // An alpha of 0 on the wire stands for fully opaque, not for invisible.
    EXPECT_EQ(static_entities[1].alpha, 1);
    EXPECT_EQ(cl.scores[1].name.size(), 31);
    EXPECT_EQ(light_styles[63].size(), 63);
    EXPECT_THAT(Run(""), HasSubstr("from the server"));
}

TEST_F(Parse, DamageEndsTheConnectionAndNotTheProgram) {
    // The start of a level's message up to its name. A case adds the list of models, and the two
    // zeros end that list and the empty list of sounds.
    const auto level = [] { return ByteWriter().U8(11).I32(15).U8(1).U8(0).String(""); };
    // Many cases send the first value past a limit, such as stat 32, light style 64 or entity
    // 2048. Others end too soon, hold a number that is none, or come at the wrong stage.
    const std::pair<ByteWriter, const char*> cases[] = {
        {ByteWriter().U8(21), "Illegible server message"},
        {ByteWriter().U8(7).U8(0), "Bad server message"},
        {ByteWriter().U8(7).F32(NAN), "Bad server message"},
        {ByteWriter().U8(3).U8(32).I32(0), "svc_updatestat: 32 is invalid"},
        {ByteWriter().U8(4).I32(16), "Server is protocol 16 instead of 15"},
        {ByteWriter().U8(5).I16(-1), "-1 is an invalid number"},
        {ByteWriter().U8(6).U8(0).I16(2048 * 8).Zeros(7), "ent = 2048"},
        {ByteWriter().U8(12).U8(64).String("a"), "svc_lightstyle > MAX_LIGHTSTYLES"},
        {ByteWriter().U8(17).U8(2).U8(0), "svc_updatecolors > MAX_SCOREBOARD"},
        {ByteWriter().U8(22).I16(2048).Zeros(13), "CL_EntityNum: 2048 is an invalid number"},
        {ByteWriter().U8(0x81).U8(0x40).I16(-1), "CL_EntityNum: -1 is an invalid number"},
        {ByteWriter().U8(0x81).U8(0x08).U8(1).U8(3), "i >= cl.maxclients"},
        {ByteWriter().U8(25).U8(2), "Received signon 2 when at 4"},
        {ByteWriter().U8(11).I32(14), "Server returned version 14, not 15"},
        {ByteWriter().U8(11).I32(15).U8(65), "Bad maxclients (65) from server"},
        {level().String("maps/none.bsp").Zeros(2), "Model maps/none.bsp not found"},
        {level().String("progs/player.mdl").Zeros(2), "not a map"},
    };
    for (const auto& each : cases) {
        // The error before has ended the connection, so each case needs a new one.
        Join();
        EXPECT_THAT(ErrorText<HostError>([&] { Receive(each.first); }), HasSubstr(each.second));
    }
}

TEST_F(Parse, ACommandRunWhileLoadingMayDisconnect) {
    Connect();
    // The command comes ahead of the level in the same message and runs during the loading. The
    // rest of the message must then not bring the sign-on back to life.
    Receive(ByteWriter().U8(9).String("disconnect\n").Append(SignOn().bytes));
    EXPECT_FALSE(CL_IsConnected());
    EXPECT_EQ(cl_persist.signon, 0);
}

TEST_F(Parse, WhatFollowsALevelIsVoidOnceAnotherConnectionHasTakenOver) {
    AddFile("other.dem", Demo({SignOn().bytes, ByteWriter().U8(7).F32(9).bytes}));
    Connect();
    // The demo starts while the level loads, and its own sign-on reaches stage 4. The text after
    // the level belongs to the connection it replaced, so it must not be printed.
    Receive(ByteWriter().U8(9).String("playdemo other\n").Append(SignOn().bytes).U8(8).String("stale"));
    EXPECT_THAT(TakeOutput(), testing::Not(testing::HasSubstr("stale")));
    EXPECT_TRUE(cl_persist.demo_playback);
    EXPECT_EQ(cl_persist.signon, 4);
}

TEST_F(Parse, KeepsTheConnectionAliveWhileLoading) {
    Connect();
    Sys_StartClock(100);
    // The keepalive looks for messages in the middle of reading this one. That the text after the
    // level still arrives shows that the rest of the message was kept.
    Receive(ServerInfo().U8(8).String("read on"));
    EXPECT_THAT(TakeOutput(),
                AllOf(testing::HasSubstr("--> client to server keepalive\n"), testing::EndsWith("read on")));
    EXPECT_EQ(TakeSent(), "\1");

    // A server has nothing else to say until the client answers.
    Send(ServerInfo());
    EXPECT_EQ(ErrorText<HostError>([&] { Receive(ByteWriter().U8(27)); }), "CL_KeepaliveMessage: received a message");
}

TEST_F(Parse, ShortMessagesSetTheLevelsState) {
    Join();
    ByteWriter message;
    message.U8(10).U8(32).U8(-64).U8(0).U8(14).U8(1).I16(-3).U8(17).U8(1).U8(0x4D).U8(24).U8(1);
    Receive(message.U8(27).U8(27).U8(28).U8(38).U8(110).U8(7).F32(12.9f));
    EXPECT_EQ(cl.view_angles, (Vec3{45, -90, 0}));
    EXPECT_EQ(std::tuple(cl.scores[1].frags, cl.scores[1].colors, cl.paused), std::tuple(-3, 0x4D, true));
    EXPECT_EQ(std::tuple(cl.stats[14], cl.stats[13]), std::tuple(2, 1));
    // The server changes the value in use but not the text, so the player's own setting of 90
    // isn't lost.
    EXPECT_EQ(std::tuple(scr_fov.value, std::string(scr_fov.text)), std::tuple(110, "90"));

    const std::pair<ByteWriter, Intermission> endings[] = {{ByteWriter().U8(30), Intermission::Scores},
                                                           {ByteWriter().U8(31).String("x"), Intermission::Finale},
                                                           {ByteWriter().U8(34).String("x"), Intermission::Cutscene}};
    for (const auto& [ending, kind] : endings) {
        Receive(ending);
        // The time of the last update, 12.9, is cut to whole seconds.
        EXPECT_EQ(std::tuple(cl.intermission, cl.level_completed_time), std::tuple(kind, 12));
    }
    EXPECT_EQ(ErrorText<EndGame>([&] { Receive(ByteWriter().U8(2)); }), "Server disconnected\n");
}

TEST_F(Parse, AnEntityOwnsOneLightThatFollowsItsEffectBits) {
    Join();
    const struct {
        int effects;
        Vec3 origin;
        float radius;
        // With both bits set, the brighter light takes over the slot of the first, and no second
        // light is made for the same entity.
        Vec3 color;
    } cases[] = {{2, {18, 0, 16}, 130, {1, 0.5f, 0.25f}}, {2 | 4, {0, 0, 16}, 300, {1, 1, 1}}};
    for (const auto& each : cases) {
        Receive(ByteWriter().U8(7).F32(2).U8(0x81).U8(0x24).U8(5).U8(PLAYER_MODEL).U8(each.effects));
        const DynamicLight& light = dynamic_lights[0];
        EXPECT_EQ(std::tuple(light.key, light.origin, light.radius, light.color),
                  std::tuple(5, each.origin, each.radius, each.color));
        EXPECT_FALSE(dynamic_lights[1].IsAlive());
    }
}

TEST_F(Parse, ForwardedCommandsCannotOverflowTheMessage) {
    EXPECT_EQ(Run("forward"), "Can't \"forward\", not connected\n");
    Join();
    // A line has 608 characters, so one fits into the message of 1 KB and two don't. The second is
    // dropped whole, and the first must go out undamaged.
    const std::string line = "forward " + std::string(600, 'x');
    EXPECT_THAT(Run(line + "\n" + line), HasSubstr("Command dropped"));
    EXPECT_THAT(TakeSent(), testing::EndsWith("\4" + line + "\0"s));
}

} // namespace
