// The sound system on simulated output, whose clock stands still unless it is asked to mix.
#pragma once

#include "formats/wav.h"
#include "platform/audio.h"
#include "sound/sound.h"
#include "support/core_fixture.h"

class SoundFixture : public CoreFixture {
public:
    // The listener is entity 1, at the origin, with +x to its right; the volume is 1.
    SoundFixture();

    sfx_t* AddSound(const std::string& name, const formats::Wav& wav);

    // Places the sounds around the listener, and returns the next frames of the output.
    std::vector<AudioFrame> Listen(int frames);
};
