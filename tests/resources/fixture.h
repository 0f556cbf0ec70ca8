// What the tests of the loaders share.
#pragma once

#include "core/error.h"
#include "core/memory/hunk.h"
#include "formats/image.h"
#include "resources/model.h"
#include "resources/texture.h"
#include "support/core_fixture.h"
#include "support/hand_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

inline void PrintTo(Texel texel, std::ostream* out) {
    *out << '(' << +texel.r << ' ' << +texel.g << ' ' << +texel.b << ' ' << +texel.a << ')';
}

// What the engine gave to GL. The test program defines the two GL calls that carry it.
struct SentLevel {
    int level = 0;
    bool alpha = false;
    TexelImage image;
};
inline std::vector<SentLevel> sent_levels;
inline std::vector<int> sent_filters; // minifying and magnifying, in turn

class Resources : public testing::Test, public CoreFixture {
protected:
    // The palette's colour i is (i, 0, 0).
    Resources();

    // Writes the file and loads it as the first model of a new level.
    Model& Load(std::string_view name, ByteSpan contents);

    // "fatal: " or "error: " and the text of what such a load raises; "" when it succeeds. A failed load must leave
    // nothing behind.
    std::string LoadFault(std::string_view name, ByteSpan contents);

    // Without the file system's own lines.
    std::string TakeOutput();

    void AddImage(std::string_view path, int width, int height, formats::Rgba color = {}) const {
        AddFile(path, formats::WriteTga({width, height, color}));
    }

    // A default record for a number that the texture manager does not know.
    static GlTexture Record(int texture);

private:
    void NewLevel();

    int level_mark = Hunk_LowUsed();
};
