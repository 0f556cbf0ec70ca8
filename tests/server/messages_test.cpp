// What the server sends to its clients, and what it makes of what they send.
#include "core/args.h"
#include "core/command.h"
#include "server/events.h"
#include "server/snapshot.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace formats::progs;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// Both bases have a Run, so the using-declaration settles that a bare call means the server's.
struct Messages : testing::Test, ServerFixture {
    using ServerFixture::Run;

    // The room given is the whole buffer, so a test can make an update fit exactly or miss by a
    // byte. The result is cut to what was written.
    static Bytes UpdatesFor(const TestClient& client, size_t room = MAX_DATAGRAM) {
        Bytes storage(room);
        sizebuf out{storage};
        SV_WriteEntityUpdates(client.Player(), out);
        storage.resize(static_cast<size_t>(out.length));
        return storage;
    }
};

TEST_F(Messages, ANewClientIsToldOfTheLevel) {
    formats::Map map = Room();
    // The title holds a format specifier to show that it is sent as text and never used as a
    // format.
    map.world.Set("message", "100%s").Set("sounds", 7);
    Program game = Game();
    game.Define("worldspawn", [] { builtin::PrecacheSound("a.wav"); });
    Start(map, std::move(game));
    Connect();
    // The second client to connect is entity 2, the number in "\x05\x02\0", and track 7 is sent
    // twice. The literal is split because "\x01" would otherwise swallow the digits of "100", and
    // its s suffix keeps the embedded zeros.
    EXPECT_THAT(Connect().TakeReliable(), EndsWith(" CRC)\n\0"
                                                   "\x0b\x0f\0\0\0\x04\x01"
                                                   "100%s\0"
                                                   "maps/test.bsp\0progs/player.mdl\0\0"
                                                   "a.wav\0\0"
                                                   "\x20\x07\x07"
                                                   "\x05\x02\0"
                                                   "\x19\x01"s));
}

TEST_F(Messages, ALevelWith2000BaselinesCanBeJoined) {
    // A baseline is a command byte, a two-byte entity number, four bytes of appearance and nine of
    // position and angles: 16 in all. The world and the four client slots add five to the 2000.
    constexpr size_t BASELINE_SIZE = 16, BASELINES = 2000 + 5;
    Program game = Game();
    game.Define("worldspawn", [] {
        builtin::PrecacheModel("progs/player.mdl");
        For(0, 2000, [](Float) { builtin::AssignModel(builtin::NewEntity(), "progs/player.mdl"); });
    });
    Start(Room(), std::move(game));
    TestClient& client = Connect();
    // Drops the greeting, so that only the answer to prespawn is counted below.
    client.reliable.clear();
    client.SendCommand("prespawn");
    Tick(10);

    ASSERT_EQ(client.reliable.size(), 5);
    for (const Bytes& message : client.reliable) {
        EXPECT_LE(message.size(), MAX_MSGLEN);
        // Each message begins with a command, so the division never falls inside a baseline.
        EXPECT_EQ(message[0], svc_spawnbaseline);
    }
    const std::string whole = client.TakeReliable();
    // 2005 baselines of 16 bytes are 32080, and the two bytes more are the signon step that must
    // come last.
    EXPECT_EQ(whole.size(), BASELINES * BASELINE_SIZE + 2);
    EXPECT_THAT(whole, EndsWith("\x19\x02"));

    SignOn(client);
    EXPECT_TRUE(client.Slot().spawned);
}

// Writes a light style's command byte by byte, as often as that, and returns the bytes.
std::string DefineStyleWriter(Program& game, const char* name, int destination, int count) {
    game.Define(name, [=] {
        For(0, count, [=](Float) {
            builtin::MsgByte(destination, svc_lightstyle);
            builtin::MsgByte(destination, 0);
            builtin::MsgString(destination, "abcdefgh");
        });
    });
    std::string written;
    // The same command as the client should get it: 11 bytes with both zeros, so 2000 of them make
    // 22000, too much for one message.
    for (int i = 0; i < count; i++)
        written += "\x0c\0abcdefgh\0"s;
    return written;
}

// A message that began in the middle of a style would not start with its command byte. The loop
// comes first because TakeReliable empties the list, and starts_with allows for other data after
// the styles.
void ExpectWholeStyles(TestClient& client, const std::string& written) {
    for (const Bytes& message : client.reliable)
        EXPECT_EQ(message[0], svc_lightstyle);
    EXPECT_TRUE(client.TakeReliable().starts_with(written));
}

TEST_F(Messages, RawSignonDataIsDividedBetweenItsCommands) {
    Program game = Game();
    // Destination 3 is the signon buffer. The game writes it a byte at a time, so the server
    // itself has to find where one command ends and the next begins.
    const std::string written = DefineStyleWriter(game, "worldspawn", 3, 2000);
    Start(Room(), std::move(game));
    TestClient& client = Connect();
    client.reliable.clear();
    client.SendCommand("prespawn");
    Tick(5);
    ExpectWholeStyles(client, written);
}

TEST_F(Messages, ALongBroadcastArrivesOverSeveralTicks) {
    Program game = Game();
    const std::string written = DefineStyleWriter(game, "Burst", 2, 2000);
    Start(Room(), std::move(game));
    TestClient& client = Join();
    // All repetitions run before the next tick, so they pile up. Only then do 25 ticks give them
    // time to go out.
    const auto burst = [&](int times) {
        client.reliable.clear();
        while (times-- > 0)
            PR_ExecuteProgram(ED_FunctionByName("Burst"));
        Tick(25);
    };
    burst(1);
    ExpectWholeStyles(client, written);

    // Three times 22000 bytes pass the limit. The broadcast is then dropped as a whole, without a
    // partial message and without costing the client its connection.
    burst(3); // more than can wait
    EXPECT_THAT(TakeOutput(), HasSubstr("broadcast is too long"));
    EXPECT_EQ(client.TakeReliable(), "");
    EXPECT_NE(client.socket, nullptr);
}

// A client that has connected but not signed on gets neither the datagrams nor the reliable news
// of another's arrival. A single nop after about a hundred ticks keeps its connection from timing
// out.
TEST_F(Messages, AWaitingClientIsOnlyKeptAlive) {
    Start();
    TestClient& waiting = Connect();
    waiting.reliable.clear();
    Join();
    EXPECT_EQ(waiting.frame.length, 0);
    Tick(101);
    EXPECT_THAT(waiting.frame.Contents(), ElementsAre(svc_nop));
    EXPECT_TRUE(waiting.reliable.empty());
}

TEST_F(Messages, PlayerStateHoldsOnlyWhatIsSet) {
    Start();
    edict& player = Join().Player();
    Tick(3);
    const auto state = [&] {
        MessageBuffer<128> out;
        SV_WritePlayerState(player, out);
        return Bytes(out.Contents().begin(), out.Contents().end());
    };
    // The flags come low byte first, so this is 0x4600: weapon, on ground and items. Then follow
    // four bytes of items, the weapon model, health 100 in two bytes, ammunition, four ammunition
    // counts and the active weapon.
    EXPECT_THAT(state(), ElementsAre(svc_clientdata, 0x00, 0x46, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0));

    com_standard_game = false;
    EXPECT_EQ(state().size(), 16); // no weapon still has its byte
    player.fields.weapon = 0x1000;
    player.fields.velocity.y = -32;
    player.fields.armor = 50;
    progs_globals.server_flags = 3;
    // Velocity -32 is sent in sixteenths as -2, or 0xfe, and sets the flag 0x40. Armour adds 0x20
    // to the high byte. The server flags 3 go into the top bits of the items as 0x30, and the
    // weapon 0x1000 goes out as its bit number, 12.
    EXPECT_THAT(state(),
                ElementsAre(svc_clientdata, 0x40, 0x66, 0xfe, 0, 0, 0, 0x30, 50, 0, 100, 0, 0, 0, 0, 0, 0, 12));
}

TEST_F(Messages, OnlyEntitiesInSightAreSentAndNoneIsCutOff) {
    formats::Map map = Room();
    // The second room does not join the first, which ends at x = 512, so boxes in it are out of
    // the client's sight.
    map.AddRoom({1024, -512, 0}, {2048, 512, 256});
    Start(map);
    const TestClient& client = Join();
    const size_t alone = UpdatesFor(client).size();
    // Filling up to 300 edicts also gives the next box the number 300, which no longer fits one
    // byte and needs the long form below.
    while (sv_edicts.count < 300)
        AddBox({1500, 0, 100}, MoveType::None);
    EXPECT_EQ(UpdatesFor(client).size(), alone);

    EdictFields& fields = AddBox({1, 2, 100}, MoveType::None).fields;
    fields.angles = {45, 90, 180};
    fields.frame = 3, fields.colormap = 4, fields.skin = 5, fields.effects.Set(8);
    const Bytes updates = UpdatesFor(client, alone + 18);
    // After two flag bytes comes 300 as 44 + 1 * 256, then model, frame, colormap, skin and
    // effects. Origins are in eighths, so 100 is 800, or 0x20 and 3. Angles are in 256ths of a
    // turn, so 45 degrees is 32.
    EXPECT_THAT(ByteSpan(updates).subspan(alone),
                ElementsAre(0xdf, 0x7f, 44, 1, 2, 3, 4, 5, 8, 8, 0, 32, 16, 0, 64, 0x20, 3, 128));

    TakeOutput();
    // One byte less than the 18 needed, and the entity is left out whole; what came before it is
    // unchanged.
    EXPECT_EQ(UpdatesFor(client, alone + 17).size(), alone);
    EXPECT_EQ(TakeOutput(), "packet overflow\n");
}

TEST_F(Messages, EventsThatDoNotFitAreDroppedWhole) {
    Program game = Game();
    game.Define("worldspawn", [] { builtin::PrecacheSound("a.wav"); });
    Start(Room(), std::move(game));
    const edict& source = AddBox({8, 0, 96}, MoveType::None);
    // The sound comes from the middle of the box, not its origin: z is sent as 800 eighths, or
    // 100, for an origin at 96. Full attenuation 1 is the default and is left out, while the
    // volume 128 is sent.
    SV_StartSound(source, 2, "a.wav", 128, 1);
    EXPECT_THAT(sv_state.datagram.Contents(),
                ElementsAre(svc_sound, 1, 128, NUM_FOR_EDICT(source) * 8 + 2, 0, 1, 64, 0, 0, 0, 0x20, 3));

    // Twelve bytes are in use already, so this is one too many and nothing of it may be written.
    SV_AppendToDatagram(Bytes(MAX_DATAGRAM - 11));
    EXPECT_EQ(sv_state.datagram.length, 12);
    for (int i = 0; i < 200; i++)
        SV_SendParticle({}, {}, 1, 1);
    // The sound and 84 particles of 12 bytes each make 1020 bytes; the other particles are dropped
    // without leaving a part behind.
    EXPECT_EQ(sv_state.datagram.length, 85 * 12);
}

TEST_F(Messages, EntitiesFadeAndAnimateAtTheEndOfATick) {
    Program game = Game(SystemSet::Enhanced);
    // These fields are not in the standard program, so it has to declare them before the extras
    // can be set on its entities.
    for (const Field<Float> extra : {field::alpha, field::autoanimagic, field::autoanimagic_lowframe})
        game.Add(extra);
    Start(Room(), std::move(game));
    edict &fading = AddBox({}, MoveType::None), &animated = AddBox({}, MoveType::None);
    ED_SetExtra(fading, ExtraField::FadeMode, 23);
    ED_SetExtra(animated, ExtraField::Autoanimagic, 5);
    ED_SetExtra(animated, ExtraField::AutoanimagicLowframe, 3);
    animated.fields.effects.Set(EF_MUZZLE | EF_DIM);

    // The frame counts down from 5 to the low frame 3 and then starts again at 5. It begins at 0,
    // below that range, so the first tick also goes to 5.
    for (const float frame : {5.0f, 4.0f, 3.0f, 5.0f}) {
        Tick();
        EXPECT_EQ(animated.fields.frame, frame);
    }
    // The muzzle flash lasts for one update and is cleared, while a lasting effect stays.
    EXPECT_EQ(animated.fields.effects.Bits(), EF_DIM);
    // With the four ticks above that makes 94, when the entity is still there; by 104 it has faded
    // and been freed.
    Tick(90);
    EXPECT_FALSE(fading.free);
    Tick(10);
    EXPECT_TRUE(fading.free);
}

TEST_F(Messages, AClientRunsOnlyTheAllowedCommands) {
    // Static because the command's handler is a lambda without captures.
    static bool reached = false;
    Cmd_AddCommand("statusx", [] { reached = true; });
    Start();
    TestClient& client = Join();
    // "statusx" and "saying" begin with allowed names, so comparing only the start of a line would
    // let them through. The aliases would then lead to the command that sets the flag.
    Run("alias saying statusx; alias ban statusx; developer 1");
    for (const char* line : {"statusx", "saying", "ban", "pausable 0", "quit", "zcexec main", "", "\nquit"}) {
        Command(client, line);
        EXPECT_THAT(TakeOutput(), HasSubstr("player tried to "s + line));
    }
    // The separators in chat must stay text. The empty Run that follows executes anything that was
    // wrongly queued.
    Command(client, "say a;statusx\nstatusx");
    Run("");
    EXPECT_FALSE(reached);
    EXPECT_THAT(Command(client, "STATUS"), HasSubstr("map:     test"));
}

TEST_F(Messages, AMoveSetsThePlayersFieldsButNeverToNonsense) {
    Run("impaim 1");
    Start();
    TestClient& client = Join();
    const EdictFields& player = client.Player().fields;
    // Both moves arrive before the one tick. The impulse 9 survives the later 0, the buttons are
    // those of the last move, and the angles stay at the last finite ones.
    client.SendMove({}, {1.5f, 2.5f, 0}, BUTTON_JUMP, 9);
    client.SendMove({100, 0, 0}, {0, NAN, INFINITY}, BUTTON_ATTACK, 0);
    Tick();
    EXPECT_EQ(player.view_angle, (Vec3{1.5f, 2.5f, 0}));
    EXPECT_EQ(player.impulse, 9);
    EXPECT_EQ(player.button_attack, 1);
    EXPECT_EQ(player.button_jump, 0);
    EXPECT_TRUE(IsFinite(player.origin));
}

TEST_F(Messages, ABadMessageCostsOnlyItsSenderTheConnection) {
    Start();
    TestClient& bystander = Join();
    // An unknown command, a move cut short and a proper goodbye all end the same way: the sender's
    // slot is freed, and the bystander is told that slot 1 now has no name, frags or colours.
    for (const Bytes& message : {Bytes{99}, Bytes{clc_movement, 1, 2}, Bytes{clc_disconnect}}) {
        TestClient& sender = Join();
        sender.Send(message);
        Tick();
        EXPECT_EQ(sender.socket, nullptr);
        EXPECT_EQ(net_active_count, 1);
        EXPECT_THAT(bystander.TakeReliable(), HasSubstr("\x0d\x01\0\x0e\x01\0\0\x11\x01\0"s));
    }
}

TEST_F(Messages, NoBurstOfCommandsHarmsTheServerOrOtherClients) {
    Program game = Game();
    // The kill command runs this for every repetition, so one client's flood also fills the
    // broadcasts that go to everyone.
    game.Set(global::kill_function, game.Define("Kill", [] {
        builtin::PrintToAll("someone gave up\n");
        builtin::MsgByte(0, svc_nop);
        builtin::MsgByte(2, svc_nop);
        builtin::SetLightStyle(0, "z");
    }));
    Start(Room(), std::move(game));
    const TestClient& bystander = Join();
    for (const char* line :
         {"name abcdefghijklmno", "color 1 2", "say flood", "tell player x", "kill", "pause", "ping"}) {
        TestClient& flooder = Join("flooder");
        for (int i = 0; i < 10000; i++)
            flooder.SendCommand(line);
        // Frees the flooder's slot for the next line. Only the bystander's connection is checked,
        // since the flooder may lose its own.
        flooder.Send(Bytes{clc_disconnect});
        Tick(2);
        ASSERT_NE(bystander.socket, nullptr) << line;
    }
}

TEST_F(Messages, AClientEntersALevelOnceAndOnlyThroughSpawn) {
    Program game = Game();
    game.Set(global::connect_function, game.Define("Connect", [] { global::total_secrets += 1; }));
    Start(Room(), std::move(game));
    TestClient& client = Connect();
    Command(client, "begin");
    EXPECT_FALSE(client.Slot().spawned);
    Command(client, "spawn");
    // The second spawn is answered with the signon step like the first, but the connect function
    // must not run again, which the count of secrets shows.
    EXPECT_THAT(Command(client, "spawn"), HasSubstr("\x19\x03"));
    EXPECT_EQ(progs_globals.total_secrets, 1);
    EXPECT_THAT(TakeOutput(), Not(HasSubstr("allready")));
}

} // namespace
