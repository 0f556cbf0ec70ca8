// MDL and MD2 models.
#include "fixture.h"

#include "core/vertex_normals.h"
#include "formats/alias_model.h"
#include "resources/loaders/alias_mesh.h"
#include "resources/mscript.h"

#include <random>

namespace {

using Alias = Resources;
using Triangles = std::vector<MdlTriangleRecord>;

TEST_F(Alias, AnMdlLoadsFromBytesLaidOutByHand) {
    Model& model = Load("progs/a.mdl", HandMdl());
    EXPECT_EQ(model.mins, (Vec3{-10, 0, 4}));
    EXPECT_EQ(model.maxs, (Vec3{0, 20, 8}));
    EXPECT_EQ(model.flags, MF_SPIN);

    const AliasHeader& data = Mod_Extradata(model);
    ASSERT_EQ(data.frames.size(), 2);
    EXPECT_EQ(data.frames[0].name.view(), "stand");
    // Poses are numbered across all frames: the single frame owns pose 0, so the group's two poses
    // begin at 1.
    EXPECT_EQ(std::tuple(data.frames[1].first_pose, data.frames[1].pose_count, data.frames[1].interval),
              std::tuple(1, 2, 0.25f));
    // Vertex 2 of the last pose sits on the model's upper bound, so this checks the unpacking
    // against maxs as well.
    EXPECT_EQ(data.poses[2].Unpack(data.PoseVertices(2)[2]), (Vec3{0, 20, 8}));
    const auto stand = data.PoseVertices(0);
    EXPECT_THAT((Bytes{stand[0].normal, stand[1].normal, stand[2].normal, stand[3].normal}), ElementsAre(5, 161, 0, 0));

    // The two triangles share an edge and become one fan of four corners instead of two primitives
    // with six.
    EXPECT_THAT(data.commands.span(), ElementsAre(AliasCommand{true, 0, 4, true}));
    // Skin coordinates point at texel centres: on a skin four texels wide, column 0 becomes (0 +
    // 0.5) / 4 = 0.125 and column 3 becomes 0.875.
    EXPECT_THAT(data.corners.span(), ElementsAre(AliasCorner{0.125f, 0.5f, 0}, AliasCorner{0.875f, 0.5f, 1},
                                                 AliasCorner{0.625f, 0.5f, 2}, AliasCorner{0.875f, 0.5f, 3}));
}

TEST_F(Alias, SkinsFillFourSlots) {
    const AliasHeader& data = Mod_Extradata(Load("progs/a.mdl", HandMdl()));
    EXPECT_THAT(data.SkinTexels(0), ElementsAre(255, 1, 2, 230));
    EXPECT_THAT(data.SkinTexels(1), ElementsAre(0, 1, 1, 1));
    // A skin with one picture repeats it in each slot, so the last slot still carries the name of
    // picture 0.
    EXPECT_EQ(Record(data.skins[0].textures[3]).identifier, "progs/a_0");
    EXPECT_EQ(Record(data.skins[0].fullbright_textures[3]).identifier, "fbrm_progs/a_0");
    const auto group = data.skins[1].textures;
    EXPECT_EQ(Record(group[2]).identifier, "progs/a.mdl_1_2");
    // The group has pictures 0 to 2, and the fourth slot wraps round to the first of them.
    EXPECT_EQ(group[3], group[0]);

    // The image has to exist before the load, which looks for a file named after the model and the
    // skin's number and prefers it to the skin inside the model.
    AddImage("progs/b_0.tga", 8, 8);
    // Load flushes the cache before it reads, so nothing may use the first model's data from here
    // on.
    const AliasHeader& replaced = Mod_Extradata(Load("progs/b.mdl", HandMdl()));
    EXPECT_EQ(Record(replaced.skins[0].textures[1]).width, 8);
    // The replacement brings no fullbright picture of its own, and the one from the model's skin
    // is not used with it.
    EXPECT_EQ(replaced.skins[0].fullbright_textures[1], 0);
}

TEST_F(Alias, TheSkinsBackgroundTakesTheColoursNextToIt) {
    Bytes skin = {9, 9, 5, 9, /**/ 9, 6, 7, 9};
    Mod_FillSkinBackground(skin, 4, 2);
    // The 9s connected to the first texel are background. Texel 1 touches 5 on its right and 6
    // below and takes the 6. Texel 0 has no coloured neighbour and becomes 0, and texel 4 takes
    // that 0 from above although a 6 lies beside it. The 9s in the last column are cut off from
    // the corner by 5 and 7, so they stay.
    EXPECT_THAT(skin, ElementsAre(0, 6, 5, 9, /**/ 0, 6, 7, 9));
}

TEST_F(Alias, NamesChooseEffects) {
    const struct {
        const char* name;
        ModelEffectCode code;
        int parameter;
        float glow;
        bool noshadow, fullbright;
    } cases[] = {
        {"progs/fire2.mdl", MODELFX_FIRE2, 90, 0, true, false},
        {"progs/firepot.mdl", MODELFX_FIRELAMP, 0, 0, true, false},
        {"progs/flame.mdl", MODELFX_FIRELAMP, 0, 0, true, true},
        {"progs/bolt.mdl", MODELFX_BOLT, 10, 24, true, true},
        {"progs/gexp.mdl", MODELFX_NONE, 0, 20, true, true},
        {"progs/floater.mdl", MODELFX_BLUEFIRE, 0, 94, false, false},
        {"progs/fx_ffire.mdl", MODELFX_DOWFIRE, 0, 30, true, false},
        {"progs/player.mdl", MODELFX_FOOTSOUND, 0, 0, false, false},
        {"progs/player.mdl2", MODELFX_NONE, 0, 0, false, false},
        {"other/flame.mdl", MODELFX_NONE, 0, 0, false, false},
    };
    // The contents are the same each time, so a difference in effects can come only from the name.
    // The last two rows show that both the end of the name and the progs directory count.
    for (const auto& c : cases) {
        const Model& model = Load(c.name, HandMdl());
        EXPECT_EQ(
            std::tie(model.effect.code, model.effect.parameter, model.glow_radius, model.noshadow, model.fullbright),
            std::tie(c.code, c.parameter, c.glow, c.noshadow, c.fullbright))
            << c.name;
    }
}

TEST_F(Alias, AModelScriptOverridesTheName) {
    AddFile("scripts/models.txt",
            "PROGS/flame.mdl { use_fire2 glow 1 1 noshadown 8 corona 30.9 } progs/flame.mdl { fullbright }");
    // The script must be read before the model loads, since its settings are applied during the
    // load.
    MScript_LoadFile();
    const Model& model = Load("progs/flame.mdl", HandMdl());
    EXPECT_EQ(TakeOutput(), " *Loaded mscript\nFinishing mscript for PROGS/flame.mdl\n");
    // The first block matches although its path is in capitals. Its settings replace those of the
    // name, which would have set fullbright and noshadow, and the second block for the same model
    // adds nothing.
    EXPECT_TRUE(model.effect.Has(MODELFX_FIRE2) && model.effect.Has(MODELFX_LUX) && model.effect.Has(MODELFX_FIRELAMP));
    EXPECT_FALSE(model.effect.Has(MODELFX_MISSILE) || model.fullbright || model.noshadow);
    // The corona's 30.9 is cut to a whole number, not rounded.
    EXPECT_EQ(model.effect.parameter, 30);
}

TEST_F(Alias, AnMd2LoadsFromBytesLaidOutByHand) {
    AddImage("progs/flame.tga", 2, 2);
    Model& model = Load("progs/flame.md2", HandMd2());
    // The skin that the file names is missing, which leaves this line. The loader then turns to
    // the model's own name, where the image added above is found.
    EXPECT_EQ(TakeOutput(), "Couldn't load skins/hide.pcx.tga or .pcx\n");
    EXPECT_EQ(model.mins, (Vec3{0, 0, 0}));
    EXPECT_EQ(model.maxs, (Vec3{12, 11, 11}));
    // The same name with the ending .mdl would have got the flame's effects.
    EXPECT_EQ(model.effect.code, MODELFX_NONE);

    const AliasHeader& data = Mod_Extradata(model);
    EXPECT_EQ(Record(data.skins[0].textures[0]).identifier, "progs/flame.md2.pcx");
    EXPECT_EQ(data.frames[1].name.view(), "b");
    EXPECT_EQ(data.poses[1].Unpack(data.PoseVertices(1)[0]).x, 12.5f);
    EXPECT_EQ(data.PoseVertices(0)[3].normal, 0);
    EXPECT_THAT(data.commands.span(), ElementsAre(AliasCommand{true, 0, 4}));
    EXPECT_EQ(data.corners[3], (AliasCorner{0.75f, 1, 3}));
}

TEST_F(Alias, TheWritersModelsKeepTheirShape) {
    const formats::Pose pose{"pose", {{{-8, 0, 0}, {-1, 0, 0}}, {{0, 20, 3}, {0, 1, 0}}, {{9, 1, 40}, {0, 0, 1}}}};
    const std::vector<formats::SkinPoint> points(3);
    const Bytes files[] = {formats::WriteMdl({{{{{4, 4}}}}, points, {{{0, 1, 2}}}, {{{pose}}}}),
                           formats::WriteMd2({4, 4, {}, points, {{0, 1, 2}}, {pose}})};
    // Both files load under the bare name "a", so the loader must tell the two formats apart by
    // their contents.
    for (const Bytes& file : files) {
        const AliasHeader& data = Mod_Extradata(Load("a", file));
        ASSERT_EQ(data.corners.size(), 3);
        EXPECT_EQ(data.skins.size(), 1);
        for (int i = 0; i < 3; i++) {
            // Going through the corner lets the loader store vertices in another order, but corner
            // i must still lead to source vertex i, so the triangle's order is checked too.
            const PackedVertex vertex = data.PoseVertices(0)[data.corners[i].vertex];
            // Each axis is packed into a byte. The longest side is 40, so a step is 40 / 255 =
            // 0.16, and an error of one whole step on all three axes is about 0.19, still within
            // the limit.
            EXPECT_LT(Length(data.poses[0].Unpack(vertex) - pose.vertices[i].position), 0.2f);
            // Normals are stored as an index into a fixed table, so only a near match can be asked
            // for: 0.98 allows about 11 degrees.
            EXPECT_GT(Dot(vertex_normals[vertex.normal], pose.vertices[i].normal), 0.98f);
        }
    }
}

TEST_F(Alias, DamageIsRefused) {
    // Each row overwrites the four bytes at one offset and gives the full message, whose prefix
    // tells a fatal error from one that ends only the load. Vertex 4 is the first that does not
    // exist, as both models have vertices 0 to 3. INT32_MIN replaces a command's count, where the
    // sign marks a fan: it has no positive counterpart, so it cannot simply be negated.
    const std::tuple<Bytes (*)(), size_t, int, const char*> cases[] = {
        {HandMdl, 4, 5, "error: a has wrong version number (5 should be 6)"},
        {HandMdl, 48, 0, "fatal: Mod_LoadAliasModel: Invalid # of skins: 0\n"},
        {HandMdl, 52, 0, "error: a is damaged: a picture without pixels"},
        {HandMdl, 60, -1, "error: model a has an invalid VALUE (-1 exceeds 0 - 4096)\n"},
        {HandMdl, 68, 2048, "error: model a has an invalid VALUE (2048 exceeds 1 - 2048)\n"},
        {HandMdl, 96, 0, "error: a is damaged: an empty group"},
        {HandMdl, 176, 4, "error: a is damaged: a triangle with a vertex that does not exist"},
        {HandMdl, 252, -1, "error: a is damaged: an empty group"},
        {HandMd2, 4, 7, "fatal: a has wrong version number (7 should be 8)"},
        {HandMd2, 20, 33, "fatal: a has invalid number of skins: 33"},
        {HandMd2, 24, 2049, "fatal: a has invalid number of vertices: 2049"},
        {HandMd2, 32, 0, "fatal: a has invalid number of triangles: 0"},
        {HandMd2, 40, 1025, "fatal: a has invalid number of frames: 1025"},
        {HandMd2, 56, 316, "fatal: a is not a valid model"},
        {HandMd2, 64, 4296636, "fatal: a is not a valid model"},
        {HandMd2, 136, 4, "fatal: a has invalid vertex indices"},
        {HandMd2, 260, INT32_MIN, "error: a is damaged: data past its end"},
        {HandMd2, 272, 4, "error: a is damaged: a command with a vertex that does not exist"},
    };
    for (const auto& [make, offset, value, fault] : cases) {
        // A new copy for each row keeps the damage of one row out of the next.
        Bytes file = make();
        Patch(file, offset, value);
        EXPECT_EQ(LoadFault("a", file), fault);
    }

    // One group of 2049 poses with a single vertex each goes past the limit on poses while the
    // file stays small.
    const formats::Pose pose{"pose", {{}}};
    EXPECT_EQ(LoadFault("a", formats::WriteMdl({{{{{4, 4}}}}, {{}}, {}, {{std::vector(2049, pose)}}})),
              "error: a is damaged: too many poses");

    Bytes stalled = HandMdl();
    // An integer 0 has the same bits as the float 0, so this clears the group's interval of 0.25,
    // and the loader puts 0.1 in its place.
    Patch(stalled, 264, 0);
    EXPECT_EQ(Mod_Extradata(Load("a", stalled)).frames[1].interval, 0.1f);
}

// The slow and obvious way to grow a strip or fan: every step scans the later triangles. Marks those that it takes.
std::vector<int> ScanForRun(const Triangles& mesh, std::vector<bool>& used, size_t first, size_t start, bool fan) {
    const auto at = [&](size_t triangle, size_t place) { return mesh[triangle].vertices[place % 3]; };
    std::vector<int> run = {at(first, start), at(first, start + 1), at(first, start + 2)};
    // The next triangle must contain the edge m1 to m2 in this direction. After 0 1 2 a fan looks
    // for 0 to 2 and a strip for 2 to 1. If the strip finds 2 1 3, m2 becomes 3 and the next edge
    // is 2 to 3; from there m1 and m2 are replaced in turn. A fan keeps m1 and replaces only m2.
    int m1 = fan ? run[0] : run[2], m2 = fan ? run[2] : run[1];
    // One counter covers triangle and corner: edge / 3 is the triangle and edge % 3 the corner
    // where the edge starts.
    for (size_t edge = 3 * (first + 1); edge < 3 * mesh.size(); edge++) {
        const size_t other = edge / 3;
        if (mesh[other].faces_front != mesh[first].faces_front || at(other, edge) != m1 || at(other, edge + 1) != m2)
            continue;
        // A match that is already taken ends the run; a later triangle with the same edge is not
        // tried.
        if (used[other])
            break;
        used[other] = true;
        (fan || run.size() % 2 == 1 ? m2 : m1) = at(other, edge + 2);
        run.push_back(at(other, edge + 2));
        // The loop's own increment makes this 3 * (first + 1), so the search starts again at the
        // first later triangle. It still ends, because each restart has used up one more triangle.
        edge = 3 * first + 2;
    }
    return run;
}

// Each primitive as its signed length and its vertices.
std::vector<int> ScanForCommands(const Triangles& mesh) {
    std::vector<int> words;
    std::vector<bool> used(mesh.size());
    for (size_t first = 0; first < mesh.size(); first++) {
        if (used[first])
            continue;
        size_t best = 0, best_length = 0;
        // Candidates 0 to 2 are fans and 3 to 5 strips, one for each starting corner. Only a
        // longer run replaces the best, so a tie goes to the earlier candidate: a lone triangle 4
        // 5 6 becomes -3 4 5 6.
        for (size_t candidate = 0; candidate < 6; candidate++) {
            // Growing a run marks triangles, so each attempt works on a copy and only the winner
            // is repeated on the real marks.
            std::vector<bool> trial = used;
            const size_t length = ScanForRun(mesh, trial, first, candidate % 3, candidate < 3).size();
            if (length > best_length)
                std::tie(best, best_length) = std::pair(candidate, length);
        }
        words.push_back(static_cast<int>(best_length) * (best < 3 ? -1 : 1));
        for (int vertex : ScanForRun(mesh, used, first, best % 3, best < 3))
            words.push_back(vertex);
    }
    return words;
}

TEST(AliasCommands, AreThoseOfAPlainScan) {
    // The fixed seed repeats the same meshes on each run, so a failure can be reproduced.
    std::mt19937 random(1);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };

    Triangles grid, tangle;
    for (int cell = 0; cell < 4000; cell++) {
        // The grid is 80 cells wide with 81 vertices in a row: cell 81 is the second cell of the
        // second row, and its corner is 81 + 1 = 82. Columns 0 to 49 have side 1 and the others 0,
        // so runs must stop at the border between them.
        const int corner = cell / 80 * 81 + cell % 80, side = cell % 80 < 50;
        grid.push_back({side, {corner, corner + 81, corner + 1}});
        grid.push_back({side, {corner + 1, corner + 81, corner + 82}});
    }
    Triangles shuffled(grid.begin(), grid.begin() + 1000);
    // Shuffling puts neighbours far apart in the list, so a run has to go back and forth to grow.
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // With only nine vertices there are many repeated edges and some triangles that use a vertex
    // twice. Three side values check that sides are compared for equality, not just as zero or
    // not.
    for (int i = 0; i < 400; i++)
        tangle.push_back({pick(3), {pick(9), pick(9), pick(9)}});

    for (const Triangles& mesh : {grid, shuffled, tangle}) {
        // The grid's highest vertex is 50 * 81 + 80 = 4130, so 51 * 81 points cover all three
        // meshes. The points are all equal because only the vertex order is compared.
        const AliasCommandList list = Mod_BuildAliasCommands(mesh, std::vector<MdlSkinPoint>(51 * 81), 8, 8);
        std::vector<int> words;
        for (const AliasCommand& command : list.commands) {
            // The list is flattened into the same words as the scan, with a negative count for a
            // fan.
            words.push_back(command.is_fan ? -command.corner_count : command.corner_count);
            for (int i = 0; i < command.corner_count; i++)
                words.push_back(list.corners[command.first_corner + i].vertex);
        }
        EXPECT_EQ(words, ScanForCommands(mesh));
    }
}

} // namespace
