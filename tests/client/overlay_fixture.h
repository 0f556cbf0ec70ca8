// The menus and the heads-up display over the sample game's pictures, with a record of what they send to GL.
#pragma once

#include "support/core_fixture.h"

#include <gmock/gmock.h>

struct Drawn {
    std::vector<std::string> pictures; // "name x,y", by the file's or the lump's plain name; "fill x,y" for a colour
    std::vector<std::string> texts;    // "x,y text" for every run of glyphs; a gap of whole glyphs reads as blanks
};

// The screen is 640 by 480.
struct OverlayTest : testing::Test, CoreFixture {
    using CoreFixture::Run;

    explicit OverlayTest(const std::vector<std::string>& args = {});

    static Drawn Draw(void (*routine)());
};
