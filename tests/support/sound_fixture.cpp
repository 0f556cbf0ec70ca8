// The sound system on simulated output.
#include "support/sound_fixture.h"

#include "sound/mixer.h"
#include "sound/output.h"
#include "world/client_state.h"

// Plays sounds into a simulated device and reads the mixed frames back from its ring buffer, with
// no mixing ahead, so a test hears just the frames it asks for.
SoundFixture::SoundFixture() : CoreFixture({"-simsound"}) {
    S_Setup(48 << 20);
    Run("volume 1;_snd_mixahead 0");
    cl.view_entity = 1;
    Listen(0);
}

sfx_t* SoundFixture::AddSound(const std::string& name, const formats::Wav& wav) {
    AddFile("sound/" + name, formats::WriteWav(wav));
    return S_RegisterSound(name);
}

std::vector<AudioFrame> SoundFixture::Listen(int frames) {
    S_UpdateListener({}, {1, 0, 0});
    const int64_t start = sound_painted_time;
    S_MixChannels(start + frames);
    std::vector<AudioFrame> heard;
    // Frame times keep growing while the ring wraps: in a ring of 1000 frames, time 1003 is at
    // index 3.
    for (int64_t time = start; time < sound_painted_time; time++)
        heard.push_back(sound_dma.ring[time % sound_dma.ring.size()]);
    return heard;
}
