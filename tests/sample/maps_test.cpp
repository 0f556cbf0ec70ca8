// The sample maps, unlit: everything in them stands free, and a player can walk where the levels lead.
#include "sample/maps/maps.h"

#include "resources/model.h"
#include "support/core_fixture.h"
#include "world/trace.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr float STEP_HEIGHT = 18, STRIDE = 16;

class SampleMaps : public testing::Test {
protected:
    void Load(formats::Map design) {
        map = std::move(design);
        map.lights.clear();
        map.daylight = {};
        map.visibility = false;
        Mod_Setup();
        core.AddFile("maps/test.bsp", formats::BuildMap(map).bsp);
        hull = Mod_LoadByName("maps/test.bsp", Need::Required)->brush.hulls[1];
    }

    // Of the entities whose class begins so, as points of the hull: a body's feet are 24 below its origin.
    std::vector<Vec3> Spots(std::string_view prefix) const {
        std::vector<Vec3> spots;
        for (const formats::MapEntity& entity : map.entities)
            if (entity.keys[0].second.starts_with(prefix))
                spots.push_back(*entity.origin + Vec3{0, 0, -24 - hull.sweep_mins.z});
        return spots;
    }

    // Adds every place that steps and falls lead to. Doors, lifts and bridges are no part of the world's hull.
    void WalkFrom(Vec3 start) {
        std::vector<Vec3> pending = {start};
        while (!pending.empty()) {
            const Vec3 raised = SV_TraceHull(hull, pending.back(), pending.back() + Vec3{0, 0, STEP_HEIGHT}).end_pos;
            pending.pop_back();
            for (const Vec3 step : {Vec3{STRIDE, 0, 0}, {-STRIDE, 0, 0}, {0, STRIDE, 0}, {0, -STRIDE, 0}}) {
                const TraceResult across = SV_TraceHull(hull, raised, raised + step);
                if (across.start_solid || across.fraction < 1)
                    continue;
                const Vec3 place = SV_TraceHull(hull, across.end_pos, across.end_pos - Vec3{0, 0, 1000}).end_pos;
                if (reached.insert({place.x, place.y, std::round(place.z)}).second)
                    pending.push_back(place);
            }
        }
    }

    void ExpectAllReached() const {
        for (const char* prefix : {"info_player", "info_teleport", "item_", "weapon_", "monster_"})
            for (const Vec3 spot : Spots(prefix)) {
                SCOPED_TRACE(testing::Message() << prefix << " at " << spot.x << " " << spot.y << " " << spot.z);
                EXPECT_EQ(SV_HullPointContents(hull, hull.first_clip_node, spot), CONTENTS_EMPTY);
                EXPECT_TRUE(std::any_of(reached.begin(), reached.end(), [&](const std::array<float, 3>& place) {
                    return Length(Vec3{place[0], place[1], place[2]} - spot) < STRIDE;
                }));
            }
    }

    CoreFixture core;
    formats::Map map;
    Hull hull;
    std::set<std::array<float, 3>> reached;
};

TEST_F(SampleMaps, StartCanBeWalkedWithItsLiftAndItsPortal) {
    Load(sample::DesignStart());
    WalkFrom(Spots("info_player_start").at(0));
    WalkFrom(Spots("weapon_launcher").at(0)); // at the top of the lift
    WalkFrom(Spots("info_teleport_destination").at(0));
    ExpectAllReached();
}

TEST_F(SampleMaps, ArenaCanBeWalkedWithItsBridges) {
    Load(sample::DesignArena());
    EXPECT_GE(Spots("info_player_deathmatch").size(), 8u);
    WalkFrom(Spots("weapon_launcher").at(0)); // in the shrine, beyond the bridges
    WalkFrom(Spots("info_player_start").at(0));
    ExpectAllReached();
}

} // namespace
