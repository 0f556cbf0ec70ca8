// The builtins, called by their numbers.
#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "server/collision.h"
#include "server/command_size.h"
#include "server/cvars.h"
#include "server/hooks.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/interpreter.h"
#include "server/progs/program.h"
#include "support/progs_fixture.h"

#include <gmock/gmock.h>

using namespace formats::progs;
using namespace formats::progs::builtin;
using testing::AllOf;
using testing::Ge;
using testing::HasSubstr;
using testing::Le;
using testing::StartsWith;

namespace {

// Turns a C++ argument into what a program's parameter holds: numbers and enums become floats,
// text is copied into a program string, and an edict becomes a reference. Other types, such as
// Vec3, StringRef and ProgsWord, pass unchanged. ProgsWord is therefore the way to hand over a raw
// integer that must not become a float.
template <class T>
auto AsValue(const T& argument) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return static_cast<float>(argument);
    else if constexpr (std::is_convertible_v<T, std::string_view>)
        return PR_CopyString(argument);
    else if constexpr (std::is_same_v<T, edict>)
        return EntityRef(argument);
    else
        return argument;
}

// Stores the arguments in the parameter slots from left to right, counts them in progs_argc, runs
// the table entry and reads the return slot as Result. A builtin that returns nothing leaves an
// older value there, which callers ignore. Calls may be nested as arguments, because the inner one
// has finished before the outer one fills its first slot.
template <class Result = float, class Slot, class... Arguments>
Result Call(Slot slot, const Arguments&... arguments) {
    progs_argc = 0;
    (progs_globals.parm_words[static_cast<size_t>(progs_argc++)][0].Set(AsValue(arguments)), ...);
    builtin_table[static_cast<size_t>(slot.number)]();
    return progs_globals.return_value[0].As<Result>();
}

template <class... Arguments>
std::string CallText(const Arguments&... arguments) {
    // Copies the text at once, so a later call that reuses the builtins' temporary strings cannot
    // change it.
    return Call<StringRef>(arguments...).c_str();
}

template <class... Arguments>
int CallNumberOf(const Arguments&... arguments) {
    return NUM_FOR_EDICT(*Call<EntityRef>(arguments...));
}

// Copies the bytes before the reset, so each call returns just what was written since the last
// one.
Bytes Take(sizebuf& buffer) {
    const Bytes bytes(buffer.Contents().begin(), buffer.Contents().end());
    SZ_Reset(buffer);
    return bytes;
}

// A solid cube of 16 units. It is made solid before it is placed, because placing links it into
// the world according to its solidity.
edict& Crate(Vec3 origin) {
    edict& crate = ED_Alloc();
    crate.fields.solid = Solid::Box;
    Call(SetBounds, crate, Splat(-8), Splat(8));
    Call(PlaceEntity, crate, origin);
    return crate;
}

// Each test begins with an empty program. The world is entity 0 and the two client slots own 1 and
// 2, so the first edict a test allocates is number 3. Many expected texts and bytes rest on that.
struct Builtins : testing::Test, ProgsFixture {
    Builtins() { Load(Program()); }

    // The console's report of the program error that a call ends in.
    template <class... Arguments>
    std::string Failure(const Arguments&... arguments) {
        // The exception carries the same words for each program error. The reason is on the
        // console, which is what callers check.
        EXPECT_EQ(ErrorText<HostError>([&] { Call(arguments...); }), "Program error");
        return TakeOutput();
    }

    // The second client, which is entity 2.
    edict& Player() { return *slots[1].player; }
};

TEST_F(Builtins, Mathematics) {
    // A vertical vector has no direction in the plane, so its yaw is defined as 0.
    EXPECT_EQ(Call(VectorYaw, Vec3{0, 0, 5}), 0);
    EXPECT_EQ(Call(VectorYaw, Vec3{-1, 0, 0}), 180);
    EXPECT_EQ(Call(VectorYaw, Vec3{0, -1, 0}), 270);
    EXPECT_EQ(Call<Vec3>(VectorAngles, Vec3{0, 0, -3}), (Vec3{270, 0, 0}));
    // The exact pitch is -26.57 degrees. It is cut to -26 and then brought into the range from 0
    // to 360, which gives 334.
    EXPECT_EQ(Call<Vec3>(VectorAngles, Vec3{0, 2, -1}), (Vec3{334, 90, 0}));
    EXPECT_EQ(Call<Vec3>(UnitVector, Vec3{0, 4, 0}), (Vec3{0, 1, 0}));
    EXPECT_EQ(Call(VectorLength, Vec3{3, 4, 0}), 5);
    // Halves are rounded away from zero on both sides.
    EXPECT_EQ(Call(RoundNearest, 2.5), 3);
    EXPECT_EQ(Call(RoundNearest, -2.5), -3);
    // Read as raw bits, since a comparison of floats holds zero and negative zero equal.
    EXPECT_EQ(Call<uint32_t>(RoundNearest, -0.2), 0u); // a negative zero would take a branch
    EXPECT_EQ(Call(RoundDown, -1.5), -2);
    EXPECT_EQ(Call(RoundUp, -1.5), -1);
    EXPECT_EQ(Call(AbsoluteValue, -1.5), 1.5f);
    EXPECT_EQ(Call(NormalizeAngle, -90), 270);
    // The results go to globals, not to the return value.
    Call(AnglesToVectors, Vec3{0, 90, 0});
    EXPECT_FLOAT_EQ(progs_globals.forward_vector.y, 1);
    EXPECT_FLOAT_EQ(progs_globals.right_vector.x, 1);
}

TEST_F(Builtins, Strings) {
    EXPECT_EQ(CallText(FloatToString, 3), "3");
    EXPECT_EQ(CallText(FloatToString, -0.25), "-0.25");
    // A fraction too small for the printed digits still keeps one zero after the point, unlike a
    // whole number.
    EXPECT_EQ(CallText(FloatToString, 1e-9), "0.0");
    EXPECT_EQ(Call<Vec3>(StringToVector, Call<StringRef>(VectorToString, Vec3{1.5f, -20, 3})), (Vec3{1.5f, -20, 3}));
    EXPECT_EQ(Call<Vec3>(ScanVectorStub, "1 2 3", "%f %f %f"), Vec3{});
    EXPECT_EQ(Call(StringToFloat, " -1.5e1x"), -15);
    EXPECT_EQ(Call(StringLength, "word"), 4);
    // A start beyond the end is moved back to the last character.
    EXPECT_EQ(CallText(StringSlice, "word", 10, 5), "d");
    EXPECT_EQ(CallText(StringSlice, "word", 1, -1), "");
    // The source is itself a temporary string: "ords" is cut to "rd" without being overwritten
    // while it is read.
    EXPECT_EQ(CallText(StringSlice, Call<StringRef>(StringSlice, "words", 1, 9), 1, 2), "rd");
    EXPECT_EQ(CallText(StringJoin, Call<StringRef>(StringJoin, "a", "b"), "c", "d"), "abcd");
    // A temporary string holds at most 127 characters. The first text fills it, so nothing of the
    // second is left.
    EXPECT_EQ(CallText(StringJoin, std::string(200, 'x'), std::string(200, 'y')), std::string(127, 'x'));
    EXPECT_EQ(CallText(StringVertical, "ab"), "a\nb\n");
    // Leading blanks are skipped, but case counts.
    EXPECT_EQ(Call(StringHasPrefix, " \tname=1", "name"), 1);
    EXPECT_EQ(Call(StringHasPrefix, "Name", "name"), 0);
    for (const auto& [name, listed] :
         {std::pair{"vok_bob", 1}, {"", 1}, {"VOK_LOCALMENUS2", 1}, {"DP_ENT_ALPHA", 0}, {"VOK_BOB2X", 0}})
        EXPECT_EQ(Call(CheckExtension, name), listed) << name;
}

TEST_F(Builtins, RandomNumbersFillTheirRanges) {
    std::vector<float> fractions, components;
    for (int i = 0; i < 2000; ++i) {
        fractions.push_back(Call(RandomFraction));
        // Takes x, y and z in turn, so all three components add to the sample.
        components.push_back(Call<Vec3>(RandomVector)[i % 3]);
    }
    for (const auto& [values, lowest] : {std::pair{fractions, 0.0f}, {components, -1.0f}}) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // Of 2000 even draws, the chance that none lands within 0.05 of an end is below 1e-44 for
        // the fractions and about 1e-22 for the components, whose range is twice as wide. A
        // failure therefore points to the range and not to bad luck.
        EXPECT_THAT(*low, AllOf(Ge(lowest), Le(lowest + 0.05f)));
        EXPECT_THAT(*high, AllOf(Ge(0.95f), Le(1)));
    }
}

TEST_F(Builtins, EachReportReachesTheConsole) {
    const auto expect = [&](const char* text, auto builtin, const auto&... arguments) {
        Call(builtin, arguments...);
        EXPECT_EQ(TakeOutput(), text) << "builtin " << builtin.number;
    };
    edict& entity = ED_Alloc();
    entity.fields.health = 7;
    expect("break statement\n", DebugBreak);
    // The percent sign must come out as it went in: game text is not used as a format.
    expect("a%s", PrintToAll, "a", "%s");
    // Developer text stays silent until the cvar is set.
    expect("", DeveloperPrint, "a");
    developer.value = 1;
    expect("a%s", DeveloperPrint, "a", "%s");
    expect("\nEDICT 3:\nhealth           7.0\n", DumpEntity, entity);
    expect("tried to sprint to a non-client\n", PrintToClient, entity, "a");
    expect("SV_StartSound: none.wav not precacheed\n", EntitySound, entity, 0, "none.wav", 1, 1);
    Call(DumpAllEntities);
    EXPECT_THAT(TakeOutput(), AllOf(StartsWith("4 entities\n\nEDICT 0:"), HasSubstr("EDICT 3:")));
}

TEST_F(Builtins, ReachTheConsoleTheCvarsAndTheClientsParameters) {
    Call(WriteCvar, "scratch1", "2.5");
    // Text is queued and not run at once, so scratch2 still reads 0 until the queue is worked off
    // below. WriteCvar, by contrast, takes effect immediately.
    Call(QueueConsoleText, "scratch2 3\n");
    EXPECT_EQ(Call(ReadCvar, "scratch1"), 2.5f);
    EXPECT_EQ(Call(ReadCvar, "scratch2"), 0);
    CoreFixture::Run("");
    EXPECT_EQ(Call(ReadCvar, "scratch2"), 3);

    slots[1].spawn_parameters.back() = 9;
    Call(LoadSpawnParms, Player());
    EXPECT_EQ(progs_globals.spawn_parm.back(), 9);
    EXPECT_THAT(Failure(LoadSpawnParms, ED_Alloc()), HasSubstr("Entity is not a client"));
}

TEST_F(Builtins, TheUnusedNumbersAreProgramErrors) {
    // Call needs nothing of a builtin but its number, so this stands in for entries that have no
    // name.
    struct Slot {
        int number;
    };
    for (const int number : {0, 5, 33, 39, 42, 50, 60, 61, 62, 63, 64, 65, 66, 71, 98, 117, 118, 119})
        EXPECT_THAT(Failure(Slot{number}), HasSubstr("unimplemented builtin")) << number;
    // The unused entries share one handler. Counting it over the whole table proves that the 18
    // numbers above are all of them.
    EXPECT_EQ(std::count(builtin_table.begin(), builtin_table.end(), builtin_table[0]), 18);
}

TEST_F(Builtins, OnlyKeptStringsAreReleasedAndNoneOutlivesItsLevel) {
    const auto kept = Call<StringRef>(StringKeep, Call<StringRef>(FloatToString, 12));
    const auto temporary = Call<StringRef>(FloatToString, 34);
    // Releasing a temporary string does nothing, and neither does releasing a kept one twice.
    Call(StringRelease, temporary);
    EXPECT_EQ(kept.view(), "12");
    EXPECT_EQ(temporary.view(), "34");
    Call(StringRelease, kept);
    Call(StringRelease, kept);
    EXPECT_THAT(Failure(StringLength, kept), HasSubstr("bad string value"));

    // Keeps strings of 4000 characters until the memory runs out and returns how many fitted.
    const auto fill_zone = [] {
        int count = 0;
        while (ErrorText<HostError>([] { PR_KeepString(std::string(4000, 'x')); }).empty())
            ++count;
        return count;
    };
    const int first_count = fill_zone();
    Load(Program());
    // The same count after a reload shows that all the kept strings were given back with the old
    // level.
    EXPECT_EQ(fill_zone(), first_count);
}

TEST_F(Builtins, FilesStayInTheGameDirectoryAndCloseWithTheLevel) {
    // A relative path that climbs out, an absolute one, and one that climbs out after entering a
    // directory.
    for (const char* name : {"../outside.txt", "/tmp/outside.txt", "a/../../outside.txt"})
        EXPECT_EQ(Call(FileOpen, name, 2), -1);
    EXPECT_EQ(Call(FileOpen, "missing.txt", 0), -1);

    AddFile("log.txt", "one\r\n\n");
    // Mode 1 appends, 0 reads and 2 starts an empty file. A failed open returns -1.
    const float log = Call(FileOpen, "log.txt", 1);
    Call(FileWriteText, log, std::string(200, 'x'), "\ntwo");
    Load(Program());
    // The handle belonged to the level before the reload, so the write is refused with a message
    // and the file keeps its text.
    Call(FileWriteText, log, "late");
    Call(FileClose, -1);
    EXPECT_EQ(TakeOutput(), "file handle 1 is not open\nfile handle -1 is not open\n");

    const float lines = Call(FileOpen, "log.txt", 0);
    // The carriage return is removed. The line of 200 comes back as its first 127 characters, and
    // the other 73 do not turn up as a line of their own. An empty line and the end of the file
    // both read as an empty string, so a program cannot tell them apart.
    for (const std::string& line : std::vector<std::string>{"one", "", std::string(127, 'x'), "two", ""})
        EXPECT_EQ(CallText(FileReadLine, lines), line);
    Call(FileOpen, "log.txt", 2);
    EXPECT_EQ(ReadFile("log.txt"), "");
}

TEST_F(Builtins, SearchGameData) {
    const std::string arms = "speed 1 [Rifle] SPEED 900 [EndSection]\n[Bow] range 40 last";
    AddFile("arms.txt", arms);
    // Case is ignored in both names, and the speed of 1 before the section is passed over.
    EXPECT_EQ(CallText(ReadSectionValue, "arms.txt", "[rifle]", "speed"), "900");
    // The section ends at its end mark, so the range of the next one is not found.
    EXPECT_EQ(CallText(ReadSectionValue, "arms.txt", "[Rifle]", "range"), "error");
    // This section has no end mark, so the search runs to the end of the file and returns the last
    // word it read.
    EXPECT_EQ(CallText(ReadSectionValue, "arms.txt", "[Bow]", "speed"), "last");
    EXPECT_EQ(CallText(ReadSectionValue, "none.txt", "[Bow]", "range"), "error");
    Call(LoadSearchFile, "arms.txt");
    TakeOutput();
    const char* found = Call<StringRef>(SearchLoadedFile, "range").c_str();
    EXPECT_STREQ(found, "range 40 last");
    // Compares the places as integers, for pointers into different arrays may not be subtracted.
    const auto address = [](const char* place) { return static_cast<long long>(reinterpret_cast<uintptr_t>(place)); };
    const size_t position = arms.find("range");
    // Subtracting the position gives the start of the loaded text, and the report states its
    // distance from the program's strings.
    const long long from_strings = address(found) - static_cast<long long>(position) - address(progs_strings.data());
    EXPECT_EQ(TakeOutput(), Com_Format("range, 5 \nLo he encontrado?.. %zu - %lld\n", position, from_strings));
    // The text ends in "last", so the match begins but runs out of text. The result is the raw
    // word 0, not an empty copy.
    EXPECT_EQ(Call<uint32_t>(SearchLoadedFile, "lasting"), 0u);
}

TEST_F(Builtins, PrecacheAndModels) {
    Call(PrecacheSound, "hit.wav");
    Call(PrecacheSound2, "hit.wav");
    EXPECT_EQ(CallText(PrecacheFileName, "a.wav"), "a.wav");
    EXPECT_EQ(CallText(PrecacheFileName2, "b.wav"), "b.wav");
    // One entry is the unused index 0 and the other is hit.wav, which was named twice but stored
    // once. The two PrecacheFileName builtins just return their argument.
    EXPECT_EQ(sv_state.precached_sounds.Names().size(), 2u);
    EXPECT_THAT(Failure(PrecacheSound, " hit.wav"), HasSubstr("Bad string"));

    edict& entity = ED_Alloc();
    EXPECT_THAT(Failure(AssignModel, entity, "*1"), HasSubstr("no precache: *1"));
    EXPECT_EQ(CallText(PrecacheModel2, "*1"), "*1");
    Call(AssignModel, entity, "*1");
    // Index 1 is the map itself, so the first model added gets 2.
    EXPECT_EQ(entity.fields.model_index, 2);
    EXPECT_NEAR(entity.fields.size.z, 32, 2);
    EXPECT_THAT(Failure(SetBounds, entity, Vec3{0, 1, 0}, Vec3{}), HasSubstr("backwards mins/maxs"));

    sv_state.precached_models.Add("progs/fire2.mdl");
    // With this set, the flame model is replaced by another, which must have been precached under
    // its own name.
    gl_particle_fire.value = 1;
    Call(AssignModel, entity, "progs/flame3.mdl");
    EXPECT_EQ(entity.fields.model.view(), "progs/fire2.mdl");
    Call(MakeStaticEntity, entity);
    EXPECT_TRUE(entity.free);
    // The entity lives on only as these bytes: model index 3, then frame, colors and skin, then a
    // coordinate and an angle for each axis. Clients that join later get them from the signon.
    EXPECT_EQ(Take(sv_state.signon), (Bytes{svc_spawnstatic, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Two indexes are taken already, so this fills the list exactly and one more name overflows
    // it.
    for (int i = 2; i < MAX_SOUNDS; ++i)
        Call(PrecacheSound, std::to_string(i));
    EXPECT_THAT(Failure(PrecacheSound, "last.wav"), HasSubstr("PF_precache_sound: overflow"));
    sv_state.state = LevelState::Active;
    // Once the level is active even a name that is already in the list is refused.
    EXPECT_THAT(Failure(PrecacheModel, "*1"), HasSubstr("only be done in spawn functions"));
}

TEST_F(Builtins, FindEntities) {
    // These are entities 3, 4 and 5, and the nameless one below is 6.
    edict &near = Crate({0, 0, 100}), &gone = Crate({0, 10, 100}), &edge = Crate({0, 50, 100});
    Crate({0, 51, 100});
    gone.fields.classname = edge.fields.classname = PR_CopyString("crate");
    Call(FreeEntity, gone);

    // Programs address fields in words of four bytes. The offset goes in as a raw integer, wrapped
    // in ProgsWord.
    const uint32_t classname = offsetof(EdictFields, classname) / 4;
    // The search begins after the given entity and passes over 4, which was freed. When nothing is
    // left it returns the world, number 0.
    EXPECT_EQ(CallNumberOf(Find, sv_edicts[0], ProgsWord{classname}, "crate"), 5);
    EXPECT_EQ(CallNumberOf(Find, edge, ProgsWord{classname}, "crate"), 0);
    // The number of fields is itself the first offset out of range.
    EXPECT_THAT(Failure(Find, edge, ProgsWord{progs_field_count}, ""), HasSubstr("bad field value"));
    EXPECT_EQ(CallNumberOf(NextEntity, near), 5);
    // The limit is inclusive: 50 is found and 51 is not. Each find is put in front of the chain,
    // so it runs from 5 to 3 and ends at the world.
    EXPECT_EQ(CallNumberOf(EntitiesInRadius, Vec3{0, 0, 100}, 50), 5);
    EXPECT_TRUE(edge.fields.chain == near && near.fields.chain.IsWorld());
    // Entities 0 to 6 make 7, the freed one included. With 3 the result is 7 - 3 = 4.
    EXPECT_EQ(Call(CountEntities, 0), 7);
    EXPECT_EQ(Call(CountEntities, 3), 4);
}

TEST_F(Builtins, LookAndMoveThroughTheRoom) {
    edict &seer = Crate({0, 0, 100}), &ahead = Crate({100, 0, 100});
    const edict &walled = Crate({400, 0, 100}), &sunk = Crate({-450, 0, 20});
    progs_globals.self_entity = seer;

    Call(TraceSegment, seer.fields.origin, walled.fields.origin, 0, seer);
    EXPECT_TRUE(progs_globals.trace_entity == ahead);
    // With 1 the trace passes through entities, so it misses the crate at 100 and ends at the wall
    // at x = 240.
    Call(TraceSegment, seer.fields.origin, walled.fields.origin, 1, seer);
    EXPECT_NEAR(progs_globals.trace_end_pos.x, 240, 0.1);
    EXPECT_EQ(progs_globals.trace_normal, (Vec3{-1, 0, 0}));
    EXPECT_EQ(Call(ContentsAt, sunk.fields.origin), -3);
    EXPECT_EQ(Call(EntityVisibleToSelf, ahead), 1);
    EXPECT_EQ(Call(EntityVisibleToSelf, walled), 0);
    // One crate is under water and the other in the air, and sight does not cross the surface.
    EXPECT_EQ(Call(EntityVisibleFrom, sunk, seer), 0);

    Player().fields.health = 100;
    Player().fields.origin = {0, 200, 100};
    EXPECT_EQ(CallNumberOf(PickVisibleClient), 2);
    Player().fields.origin.x = 400;
    // The client to look for is chosen anew only after a short interval, so the clock has to move
    // on before the new place counts.
    sv_state.time += 0.2;
    EXPECT_EQ(CallNumberOf(PickVisibleClient), 0);

    progs_globals.forward_vector = {1, 0, 0};
    ahead.fields.takes_damage = TakesDamage::Aim;
    // From the seer this is 120 ahead and 90 up, 150 away, so the direction is {0.8, 0, 0.6}. Its
    // agreement with the view is 0.8, too little for the default sv_aim but enough for 0.5.
    Call(PlaceEntity, ahead, Vec3{120, 0, 190});
    EXPECT_EQ(Call<Vec3>(AutoAim, seer, 0), (Vec3{1, 0, 0}));
    sv_aim.value = 0.5f;
    EXPECT_FLOAT_EQ(Call<Vec3>(AutoAim, seer, 0).z, 0.6f);

    // In the air a step is refused. After the drop the crate rests with its origin 8 above the
    // floor, half its height, and the same step succeeds.
    EXPECT_EQ(Call(StepMove, 90, 10), 0);
    EXPECT_EQ(Call(DropToGround), 1);
    EXPECT_NEAR(seer.fields.origin.z, 8, 0.1);
    EXPECT_EQ(Call(StepMove, 90, 10), 1);
    EXPECT_NEAR(seer.fields.origin.y, 10, 0.01);
}

TEST_F(Builtins, AMonsterTurnsAtItsOwnSpeedAndStepsOnlyOnTheGround) {
    edict &monster = Crate({0, 0, 100}), &goal = Crate({200, 0, 9});
    EdictFields& fields = monster.fields;
    progs_globals.self_entity = monster;
    fields.goal_entity = goal;
    fields.angles[YAW] = 45;
    fields.yaw_goal = 315;
    fields.yaw_turn_speed = 67.5f;
    // The shorter way from 45 to 315 is 90 degrees clockwise. The first call turns by the full
    // 67.5, to -22.5 or 337.5, the second by the remaining 22.5, and the third finds nothing to
    // do.
    for (const float yaw : {337.5f, 315.0f, 315.0f}) {
        Call(TurnTowardIdealYaw);
        EXPECT_NEAR(fields.angles[YAW], yaw, 0.01);
    }

    fields.yaw_goal = 0;
    Call(StepToGoal, 10);
    EXPECT_EQ(fields.origin.x, 0);
    EXPECT_EQ(Call(OnSolidGround, monster), 0);
    Call(DropToGround);
    Call(StepToGoal, 10);
    EXPECT_NEAR(fields.origin.x, 10, 0.01);
    EXPECT_EQ(Call(OnSolidGround, monster), 1);
}

TEST_F(Builtins, ABlastRunsTheGamesDamageFunction) {
    Program program;
    // The blast receives the damage function by its index. This one subtracts the points and
    // records the attacker, so the health of a crate, which starts at 0, ends as the negated
    // damage.
    const int hurt = program.IndexOf(program.Define("Hurt", [](Entity target, Entity, Entity attacker, Float points) {
        target[field::health] -= points;
        target[field::enemy] = attacker;
    }));
    program.Define("Explode", [&] { RadiusDamage(self, other, 100, world, hurt); });
    Load(program);
    edict& bomb = ED_Alloc();
    bomb.fields.origin = {200, 0, 100};
    const edict &edge = Crate({60, 0, 100}), &beyond = Crate({59, 0, 100}), &walled = Crate({300, 0, 100});
    const edict& attacker = Crate({200, 40, 100});
    progs_globals.self_entity = bomb;
    progs_globals.other_entity = attacker;
    Execute("Explode");

    // Damage is 100 less half the distance, and the reach is 100 + 40. At 140 that is 100 - 70 =
    // 30, while the crate at 141 is out of reach.
    EXPECT_EQ(edge.fields.health, -30);
    EXPECT_TRUE(edge.fields.enemy == attacker);
    // At a distance of 40 the damage is 80, but an attacker takes half of its own blast.
    EXPECT_EQ(attacker.fields.health, -40);
    EXPECT_EQ(beyond.fields.health, 0);
    EXPECT_EQ(walled.fields.health, 0);
    // The walled crate is within reach and so in the chain, but the wall at x = 240 shields it
    // from damage.
    EXPECT_TRUE(attacker.fields.chain == walled && walled.fields.chain == edge);
}

TEST_F(Builtins, OnlyALocalOnePlayerGameSkipsTheMessages) {
    // Static, so that the hooks' lambdas can add to it without a capture.
    static std::string heard;
    server_hooks.center_print = [](std::string_view text) { heard += text; };
    server_hooks.play_sound = [](int entity, int channel, int index, Vec3, float volume, float) {
        heard += Com_Format(" %i %i %i %g", entity, channel, index, volume);
    };
    Call(PrecacheSound, "hit.wav");
    const auto speak = [&] {
        Call(PrintToClient, Player(), "a", "%s");
        Call(CenterPrintToClient, Player(), "b");
        Call(EntitySound, Player(), 9, "hit.wav", 1, 1);
    };

    speak();
    // Text, center print and sound each go straight to the console or a hook. Channel 9 is cut to
    // three bits and becomes 1.
    EXPECT_EQ(TakeOutput() + heard, "a%sb 2 1 1 1");
    EXPECT_EQ(slots[1].message.length + sv_state.datagram.length, 0);

    sys_dedicated_mode = true;
    speak();
    EXPECT_EQ(Take(slots[1].message), (Bytes{svc_print, 'a', '%', 's', 0, svc_centerprint, 'b', 0}));
    // The entity and channel share one number: 2 * 8 + 1 = 17. The zero before it says that volume
    // and attenuation have their defaults and are not sent.
    EXPECT_EQ(Take(sv_state.datagram), (Bytes{svc_sound, 0, 17, 0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Builtins, MessagesGoWhereTheyAreAddressed) {
    // Destination 1 is the client in message_entity, which is not set yet. The others are 0 for
    // the datagram, 2 for the reliable broadcast and 3 for the signon.
    EXPECT_THAT(Failure(MsgByte, 1, 0), HasSubstr("WriteDest: not a client"));
    EXPECT_THAT(Failure(MsgByte, 4, 0), HasSubstr("WriteDest: bad destination"));
    EXPECT_THAT(Failure(StuffToClient, ED_Alloc(), "x"), HasSubstr("Parm 0 not a client"));
    progs_globals.message_entity = Player();
    // Fractions are cut towards zero: -1.9 becomes -1, the byte 255.
    Call(MsgChar, 0, -1.9);
    Call(MsgEntity, 1, Player());
    Call(MsgCoord, 2, 1.5);
    Call(MsgString, 3, "a");
    Call(ClientExec, Player(), "x");
    slots[1].active = true;
    sv_state.state = LevelState::Active;
    Call(SetLightStyle, 5, "z");
    // The styles end at 63, so this one sends nothing.
    Call(SetLightStyle, 64, "z");
    EXPECT_EQ(Take(sv_state.datagram), Bytes{255});
    EXPECT_EQ(Take(slots[1].message), (Bytes{2, 0, svc_rexec, 'x', 0, svc_lightstyle, 5, 'z', 0}));
    EXPECT_EQ(Take(sv_state.reliable_broadcast), (Bytes{12, 0}));
    EXPECT_EQ(Take(sv_state.signon), (Bytes{'a', 0}));
}

TEST_F(Builtins, EffectsAndPicturesAreWrittenWholeOrNotAtAll) {
    sizebuf& datagram = sv_state.datagram;
    progs_globals.self_entity = Player();
    Call(TempEffect, TE_LIGHTNINGX, Vec3{1, 0, 0}, Vec3{0, 0, 2}, 4, "m");
    // The entity comes from self_entity. Coordinates are sent in eighths of a unit, so 1 becomes 8
    // and 2 becomes 16.
    EXPECT_EQ(Take(datagram), (Bytes{svc_temp_entity, 48, 2, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 4, 'm', 0}));
    // The arguments it needs are missing, so it reports that and writes nothing, as the next Take
    // confirms.
    Call(TempEffect, TE_CUSTOMFX, Vec3{});
    EXPECT_EQ(TakeOutput(), "Unimplemented Builtin handling\n");
    Call(ShowPictureAll, "n", "p", 1, 2, 5);
    // 0x1F41 is 8001: with position 5 the x goes out with 8000 added and the y as it is. With 7
    // below it is the other way round.
    EXPECT_EQ(Take(datagram), (Bytes{svc_showlmp2, 5, 'n', 0, 'p', 0, 0x41, 0x1F, 2, 0}));
    Call(MovePictureTo, "n", 1, 2, 7, Player());
    EXPECT_EQ(Take(slots[1].message), (Bytes{svc_movelmp, 'n', 0, 7, 1, 0, 0x42, 0x1F}));

    // The effect takes 20 bytes and the datagram holds 1024, so it would pass the end by 4. Not
    // even its first bytes may go in, for a command cut short would spoil all that follow.
    datagram.length = 1008;
    Call(StaticEffect, Vec3{}, Vec3{}, 0, 1, 2, 3, 4, 5);
    EXPECT_EQ(datagram.length, 1008);
    datagram.length = 1009;
    Call(HidePictureTo, "n", Player());
    // The text was meant for the client's message, which has room. It is the fill of the datagram
    // that holds it back.
    EXPECT_EQ(slots[1].message.length, 0);
}

TEST_F(Builtins, AmbientSoundsJoinTheSignon) {
    Call(StartAmbientSound, Vec3{}, "hum.wav", 1, 1);
    EXPECT_EQ(TakeOutput(), "no precache: hum.wav\n");
    Call(PrecacheSound, "hum.wav");
    // Attenuation is sent in 64ths: 3 gives 192, while 4 would give 256 and is held at 255. The
    // volume of 0.5 becomes 127.5 and is cut to 127.
    for (const auto& [attenuation, byte] : {std::pair<int, uint8_t>{3, 192}, {4, 255}}) {
        Call(StartAmbientSound, Vec3{1, 0, 0}, "hum.wav", 0.5, attenuation);
        EXPECT_EQ(Take(sv_state.signon), (Bytes{svc_spawnstaticsound, 8, 0, 0, 0, 0, 0, 1, 127, byte}));
    }
}

TEST_F(Builtins, EachMessageHasItsLayout) {
    // As a local game the server would hand text and sounds to the hooks, and the buffers would
    // stay empty.
    sys_dedicated_mode = true;
    sizebuf &all = sv_state.datagram, &one = slots[1].message;
    const auto expect = [](sizebuf& buffer, const Bytes& bytes, auto builtin, const auto&... arguments) {
        Call(builtin, arguments...);
        EXPECT_EQ(Take(buffer), bytes) << "builtin " << builtin.number;
    };
    // Text for everyone goes to clients that are active and spawned.
    slots[1].active = slots[1].spawned = true;
    expect(one, {svc_print, 'a', 'b', 0}, PrintToAll, "a", "b");
    expect(one, {svc_stufftext, '%', 's', 0}, StuffToClient, Player(), "%s");
    // Cut to -2, which is 0xFFFE with the low byte first.
    expect(all, {0xFE, 0xFF}, MsgShort, 0, -2.9);
    expect(all, {1, 0, 1, 0}, MsgLong, 0, 65537);
    // A full turn has 256 steps, so 90 degrees make 64.
    expect(all, {64}, MsgAngle, 0, 90);
    // The direction is sent in sixteenths. The count of 9 goes out before the color, though it is
    // the later argument.
    expect(all, {svc_particle, 8, 0, 0, 0, 0, 0, 0, 16, 0, 9, 73}, SpawnParticles, Vec3{1, 0, 0}, Vec3{0, 1, 0}, 73, 9);
    expect(all, {svc_hidelmp, 'n', 0}, HidePictureAll, "n");
    expect(all, {svc_movelmp, 'n', 0, 3, 1, 0, 2, 0}, MovePictureAll, "n", 1, 2, 3);
    expect(all, {svc_updatelmp, 'n', 0, 'p', 0}, ChangePictureAll, "n", "p");
    expect(one, {svc_showlmp2, 4, 'n', 0, 'p', 0, 0x41, 0x1F, 0x42, 0x1F}, ShowPictureTo, "n", "p", 1, 2, 4, Player());
    expect(one, {svc_hidelmp, 'n', 0}, HidePictureTo, "n", Player());
    expect(one, {svc_updatelmp, 'n', 0, 'p', 0}, ChangePictureTo, "n", "p", Player());
    expect(all, {svc_temp_entity, TE_STATICFX, 1, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 3, 4, 5, 6, 7}, StaticEffect,
           Vec3{1, 0, 0}, Vec3{0, 0, 2}, 99, 3, 4, 5, 6, 7);
}

TEST_F(Builtins, WhatTheyWriteIsMeasuredAsOneCommand) {
    sys_dedicated_mode = true;
    int measured = 0;
    const auto expect_whole = [&](auto builtin, const auto&... arguments) {
        Call(builtin, arguments...);
        // Some builtins write to the signon and others to the datagram. Since both are emptied
        // after each call, the one with bytes in it is the one just used.
        sizebuf& buffer = sv_state.signon.length > 0 ? static_cast<sizebuf&>(sv_state.signon) : sv_state.datagram;
        Bytes bytes = Take(buffer);
        const size_t size = bytes.size();
        if (size == 0)
            return;
        // The padding gives the measurement room to go too far. Without it, a length taken too
        // large would be cut at the end of the bytes and look right.
        bytes.resize(size + 64, svc_nop);
        EXPECT_EQ(SV_LeadingCommands(bytes, 0).size(), size) << testing::PrintToString(bytes);
        ++measured;
    };
    const Vec3 point{1, 2, 3};
    // Tries each value the type byte can have. Those that write nothing are skipped by the check
    // for size 0.
    for (int type = 0; type <= UINT8_MAX; ++type)
        expect_whole(TempEffect, type, point, point, point, "model", 1);
    Call(PrecacheSound, "hit.wav");
    // Full level leaves volume and attenuation out of the message and half level puts them in, so
    // both lengths are measured.
    for (const float level : {1.0f, 0.5f})
        expect_whole(EntitySound, Player(), 0, "hit.wav", level, level);
    expect_whole(StartAmbientSound, point, "hit.wav", 1, 1);
    expect_whole(MakeStaticEntity, ED_Alloc());
    expect_whole(SpawnParticles, point, point, 1, 1);
    expect_whole(StaticEffect, point, point, 0, 1, 2, 3, 4, 5);
    expect_whole(ShowPictureAll, "name", "picture", 1, 2, 0);
    expect_whole(MovePictureAll, "name", 1, 2, 0);
    expect_whole(ChangePictureAll, "name", "picture");
    expect_whole(HidePictureAll, "name");
    // 28 effect types and the 10 calls after them wrote something. The count catches a builtin
    // that falls silent, which the check for size 0 would let pass.
    EXPECT_EQ(measured, 28 + 10);
}

TEST_F(Builtins, AServerErrorKeepsItsEntity) {
    Program program;
    program.Define("Fail", [] { ServerError("no way"); });
    Load(program);
    progs_globals.self_entity = ED_Alloc();
    EXPECT_EQ(ErrorText<HostError>([&] { Execute("Fail"); }), "Program error");
    EXPECT_THAT(TakeOutput(), HasSubstr("======SERVER ERROR in Fail:\nno way\n\nEDICT 3:"));
    // The entity is printed for the report but stays in use, unlike after an object error.
    EXPECT_FALSE(progs_globals.self_entity->free);
}

TEST_F(Builtins, AnObjectErrorShowsAndReleasesItsEntity) {
    Program program;
    program.Define("Fail", [] { ObjectError("no ", "target"); });
    Load(program);
    edict& culprit = ED_Alloc();
    progs_globals.self_entity = culprit;
    EXPECT_EQ(ErrorText<HostError>([&] { Execute("Fail"); }), "Program error");
    EXPECT_THAT(TakeOutput(), HasSubstr("======OBJECT ERROR in Fail:\nno target\n\nEDICT 3:"));
    EXPECT_TRUE(culprit.free);
}

TEST_F(Builtins, ALevelChangeIsOneCommandOnce) {
    // Replaces the level change by a note of the map's name, so that the test sees which requests
    // arrive.
    Cmd_AddCommand("changelevel", [] { Cvar_Assign("visited", Cvar_GetText("visited") + Cmd_Arg(1)); });
    // A separator or a quote in a name would end the command and start another, so the first three
    // are dropped. They do not use up the one change allowed: "c" still goes through, and "d"
    // comes too late.
    for (const char* map : {"a; scratch1 1", "b\nscratch1 1", "e\"", "c", "d"})
        Call(RequestLevelChange, map);
    CoreFixture::Run("");
    EXPECT_EQ(CallText(CvarString, "visited"), "c");
    EXPECT_EQ(Call(ReadCvar, "scratch1"), 0);
}

TEST_F(Builtins, NumberedGlobalsAreSetByName) {
    Program program;
    program.Add(Global<Float>("slot07"));
    program.Add(Global<Float>("slot23"));
    Load(program);
    EXPECT_EQ(Call(SetNumberedGlobal, "slot", 7, "1.5"), 1);
    // The number is cut to 123 and its last two digits name the global, slot23. Smaller numbers
    // get a leading zero, as in slot07.
    EXPECT_EQ(Call(SetNumberedGlobal, "slot", 123.9, Call<StringRef>(FloatToString, 9)), 1);
    // No global has this name, so nothing is set and the result is 0.
    EXPECT_EQ(Call(SetNumberedGlobal, "slot", 8, "1"), 0);
    EXPECT_EQ(GlobalNamed("slot07").As<float>(), 1.5f);
    EXPECT_EQ(GlobalNamed("slot23").As<float>(), 9);
}

} // namespace
