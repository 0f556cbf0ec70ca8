// Entities and globals as text, and the spawning of a map's entities.
#include "core/byte_reader.h"
#include "core/host_state.h"
#include "server/level.h"
#include "server/progs/entity_text.h"
#include "server/progs/map_entities.h"
#include "support/progs_fixture.h"
#include "world/cvars.h"

#include <gmock/gmock.h>

using namespace formats::progs;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Builds a small program, runs entity text through it in both directions and checks the fields,
// globals and printed lines that come out. Parse feeds one block to one new entity, while Spawn
// feeds a whole map to ED_LoadFromFile. The monster_army function adds one to the soldiers global,
// so that count tells how many blocks reached it.
struct EntityText : testing::Test, ProgsFixture {
    EntityText() {
        program.Add(Field<Float>{"light_lev"});
        program.Add(Field<FieldValue>{"watched"});
        program.Add(Global<String>("motto"));
        program.Add(Global<String>("unset"));
        program.Define("worldspawn", [] {});
        program.Define("monster_army", [] { Global<Float>("soldiers") += 1; });
        Load(program);
    }

    // ED_ParseEdict starts behind the opening brace, so the first character is dropped here and a
    // block must begin with that brace.
    static edict& Parse(std::string_view block) {
        edict& entity = ED_Alloc();
        block.remove_prefix(1);
        ED_ParseEdict(block, entity);
        return entity;
    }

    // Loading the program again puts soldiers back to zero, so counts from successive calls do not
    // add up.
    void Spawn(const std::string& entities) {
        Load(program);
        ED_LoadFromFile("{ classname worldspawn }" + entities);
    }

    float Soldiers() { return GlobalNamed("soldiers").As<float>(); }

    Program program;
};

// The first classname stays and the second only gives the message. The angle key becomes the yaw
// of angles, light becomes light_lev, and the missing third number of origin becomes 0. In
// message, \n turns into a line break, \t leaves just a backslash, and the last backslash does not
// escape the closing quote.
TEST_F(EntityText, ReadsTheKeysOfMapEditors) {
    const edict& entity = Parse(R"({ "classname" "lamp" "classname" "other" "angle" "90" "light" "300" "_color" "1"
        "health  " "7" "origin" "4 5" "nonsense" "1" "message" "a\nb\tc\" "think" "monster_army" "owner" "2" })");
    EXPECT_EQ(TakeOutput(), "Double classname!\n");
    ED_PrintEntity(entity);
    EXPECT_EQ(TakeOutput(), "\nEDICT 3:\n"
                            "origin         '  4.0   5.0   0.0'\n"
                            "angles         '  0.0  90.0   0.0'\n"
                            "classname      lamp\n"
                            "think          monster_army()\n"
                            "health           7.0\n"
                            "owner          entity 2\n"
                            "message        a\nb\\c\\\n"
                            "light_lev      300.0\n");
    // A block without any key leaves its entity marked as free.
    EXPECT_TRUE(Parse("{ }").free);
}

TEST_F(EntityText, SavedBlocksReadBack) {
    edict& entity = Parse(R"({ velocity "1.5 -2 3" watched health touch monster_army enemy 1 })");
    // A value that is itself a brace must not end the block when it is read back.
    entity.fields.message = PR_CopyString("}");
    entity.fields.net_name = PR_CopyString("say \"hi\"\nin gfx\\new");
    const std::string block = ED_SaveEdict(entity);
    EXPECT_THAT(block, HasSubstr("\"velocity\" \"1.500000 -2.000000 3.000000\"\n\"touch\" \"monster_army\"\n"));
    EXPECT_THAT(block, HasSubstr("\"watched\" \"health\"\n"));

    const edict& copy = Parse(block);
    EXPECT_EQ(ED_SaveEdict(copy), block);
    EXPECT_EQ(copy.fields.message.view(), "}");
    // Double quotes come back as single ones, and the \n inside gfx\new must not be read as a line
    // break.
    EXPECT_EQ(copy.fields.net_name.view(), "say 'hi'\nin gfx\\new");

    GlobalNamed("motto").Set(PR_CopyString("onward"));
    GlobalNamed("soldiers").Set(4.0f);
    const std::string globals = ED_SaveGlobals() + "rest";
    // The fresh load wipes the globals, so the values checked below can only come from the text.
    Load(program);
    std::string_view text = std::string_view(globals).substr(1);
    ED_ParseGlobals(text);
    // The parser moves the caller's view to just behind the closing brace, which lets several
    // blocks be read in a row.
    EXPECT_EQ(text, "\nrest");
    EXPECT_EQ(GlobalNamed("motto").As<StringRef>().view(), "onward");
    EXPECT_EQ(GlobalNamed("unset").bits, 0u);
    EXPECT_EQ(Soldiers(), 4);
}

TEST_F(EntityText, DamageIsReported) {
    EXPECT_THAT(ErrorText<DamagedData>([] { Parse("{ health 1"); }), HasSubstr("EOF without closing brace"));
    EXPECT_EQ(ErrorText<HostError>([] { Parse("{ think nobody }"); }), "ED_ParseEdict: parse error");
    EXPECT_EQ(ErrorText<HostError>([] { Parse("{ owner 2048 }"); }), "EDICT_NUM: bad number 2048");
    EXPECT_EQ(ErrorText<FatalError>([&] { Spawn("{ health }"); }), "ED_ParseEntity: closing brace without data");
    EXPECT_EQ(ErrorText<FatalError>([&] { Spawn(" stray"); }), "ED_LoadFromFile: found stray when expecting {");
}

// Of the three soldiers, 2048 is kept out of deathmatch, 256 out of skill 0, and 768 (256 + 512)
// out of skills 0 and 1. Skill 0 therefore spawns one, skill 1 two, skill 3 all three, and
// deathmatch two.
TEST_F(EntityText, SpawnFlagsKeepEntitiesOutOfASkillOrOfDeathmatch) {
    const std::string army = "{ classname monster_army spawn_flags 2048 } { classname monster_army spawn_flags 768 }"
                             "{ classname monster_army spawn_flags 256 }";
    for (const auto& [level, soldiers] : {std::pair{0, 1}, {1, 2}, {3, 3}}) {
        host_skill_level = level;
        Spawn(army);
        EXPECT_EQ(Soldiers(), soldiers);
    }
    deathmatch.value = developer.value = 1;
    Spawn(army);
    EXPECT_EQ(Soldiers(), 2);
    EXPECT_EQ(TakeOutput(), "1 entities inhibited\n");
}

TEST_F(EntityText, TheEngineHandlesClassesThatTheProgramLacks) {
    Spawn(R"({ classname env_sound } { classname unknown } { health 1 }
             { classname func_wall model *1 frame 2 origin "1 0 0" angle 90 })");
    // None of the four blocks leaves an entity behind: the three in use are the world and the two
    // slots after it.
    EXPECT_EQ(ED_CountEntities().in_use, 3);
    const ByteSpan signon = sv_state.signon.Contents();
    // The wall goes into the signon data as a static entity. Its x of 1 is sent in eighths as 8,
    // its yaw of 90 degrees as 90 * 256 / 360 = 64, and the last byte is full opacity.
    EXPECT_THAT(Bytes(signon.begin(), signon.end()),
                ElementsAre(svc_spawnstatic2, 2, 2, 0, 0, 8, 0, 0, 0, 0, 64, 0, 0, 0, 255));

    program.Add(field::alpha);
    Spawn("{ classname func_illusionary model *1 alpha 0.5 }");
    // With the alpha field defined, 0.5 * 255 = 127.5 is cut to 127.
    EXPECT_EQ(sv_state.signon.Contents().back(), 127);

    mod_cityofangels.value = 3;
    Spawn("{ classname light } { classname light_fluoro } { classname env_glow }");
    // No block names monster_army, yet it runs once under this cvar setting.
    EXPECT_EQ(Soldiers(), 1);
    EXPECT_EQ(sv_state.precached_models.Find("progs/fx_lux.mdl"), 2);
    EXPECT_EQ(sv_state.precached_models.Find("progs/fx_glow.mdl"), 3);
}

} // namespace
