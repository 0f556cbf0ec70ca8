// A very long run of the whole engine, in this process, where all that it holds can be counted.
#include "core/memory/hunk.h"
#include "platform/files.h"
#include "resources/texture.h"
#include "support/heap.h"
#include "support/host_fixture.h"
#include "world/client_state.h"

#include <gmock/gmock.h>

#include <GL/gl.h>

namespace {

using namespace testing;

bool has_loaded_gl_driver = false;

// What must come out the same after every round of level changes.
std::map<std::string, int64_t> Holdings() {
    const int next_texture = GL_ReserveTextures(0);
    int64_t in_driver = 0;
    for (int texture = 1; texture < next_texture; texture++)
        in_driver += glIsTexture(static_cast<GLuint>(texture));
    return {{"texture numbers", next_texture},
            {"textures in the driver", in_driver},
            {"hunk bytes", Hunk_LowUsed()},
            {"descriptors", std::ssize(Sys_ListDirectory("/proc/self/fd"))}};
}

struct LongRun : Test {
    LongRun() { has_loaded_gl_driver = true; }

    void ChangeLevelFourTimes() {
        constexpr int FRAMES_A_LEVEL = 10;
        for (const char* change : {"map start", "save here; changelevel arena", "restart", "load here"}) {
            std::string printed = host.Pass(change);
            ASSERT_NE(cl_persist.signon, SIGNON_COMPLETE) << printed;
            for (int frame = 0; frame < FRAMES_A_LEVEL && cl_persist.signon != SIGNON_COMPLETE; frame++)
                printed += host.Pass();
            printed += host.Pass();
            ASSERT_EQ(cl_persist.signon, SIGNON_COMPLETE) << printed;
        }
        glFinish();
    }

    HostFixture host{{}};
};

TEST_F(LongRun, TwoHundredLevelChangesLeaveNothingBehind) {
    // The driver compiles and keeps a program for each kind of drawing, most of them in the first rounds.
    constexpr int WARMING_ROUNDS = 5, ROUNDS = 50;
    constexpr int64_t MAX_HEAP_GROWTH = MEGABYTE;
    for (int round = 0; round < WARMING_ROUNDS; round++)
        ASSERT_NO_FATAL_FAILURE(ChangeLevelFourTimes());
    const auto holdings = Holdings();
    const int64_t heap = HeapBytes();
    ASSERT_GT(holdings.at("textures in the driver"), 0);

    for (int round = WARMING_ROUNDS; round < ROUNDS; round++) {
        ASSERT_NO_FATAL_FAILURE(ChangeLevelFourTimes());
        ASSERT_EQ(Holdings(), holdings) << "in round " << round;
    }
    EXPECT_LT(HeapBytes() - heap, MAX_HEAP_GROWTH);
}

} // namespace

// The GL driver keeps memory that it never frees.
extern "C" int __lsan_is_turned_off() {
    return has_loaded_gl_driver;
}
