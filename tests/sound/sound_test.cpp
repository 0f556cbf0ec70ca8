// Loading, placing and mixing sounds, judged by what reaches the output.
#include "core/host_state.h"
#include "formats/byte_writer.h"
#include "platform/files.h"
#include "resources/model.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "support/engine_process.h"
#include "support/sound_fixture.h"
#include "world/client_state.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Sounds are written as files, started through the engine's calls or console commands, and checked
// by the samples that Listen returns. Each Listen moves playback on, so successive calls hear
// successive parts of a sound.
struct Sound : testing::Test, SoundFixture {
    using SoundFixture::Run;

    // A constant level that loops from its first sample never runs out, which makes the output a
    // direct reading of the volume: 256 at volume v is heard as v.
    sfx_t* AddSteady(const std::string& name, int16_t level) {
        return AddSound(name, {.samples = std::vector<int16_t>(100, level), .loop_start = 0});
    }

    std::vector<int> Left(int frames) {
        std::vector<int> samples;
        for (const AudioFrame& frame : Listen(frames))
            samples.push_back(frame.left);
        return samples;
    }

    // At a volume of 256, which changes no sample.
    static void PlayExactly(sfx_t* sound) { S_PlaySoundAt(1, 1, sound, {}, 256.5f / 255); }
};

// The output runs at 22050 frames a second, so a file at 11025 has each sample doubled and one at
// 44100 loses every other. In 8 bits the ramp is 1, 2, -3, 4 and each step is heard as 248. A loop
// that starts at the end of the data is no loop.
TEST_F(Sound, SamplesAreConvertedAndLoopWithoutAGap) {
    const std::vector<int16_t> ramp{256, 512, -768, 1024};
    const std::pair<formats::Wav, std::vector<int>> cases[] = {
        {{ramp}, {256, 512, -768, 1024, 0, 0, 0}},
        {{ramp, 11025}, {256, 256, 512, 512, -768, -768, 1024}},
        {{ramp, 44100}, {256, -768, 0, 0, 0, 0, 0}},
        {{ramp, 22050, 8}, {248, 496, -744, 992, 0, 0, 0}},
        {{.samples = ramp, .loop_start = 2}, {256, 512, -768, 1024, -768, 1024, -768}},
        {{.samples = ramp, .loop_start = 1, .loop_length = 2}, {256, 512, -768, 512, -768, 512, -768}},
        {{.samples = ramp, .loop_start = 4}, {256, 512, -768, 1024, 0, 0, 0}},
    };
    int number = 0;
    for (const auto& [wav, heard] : cases) {
        // Each case has a new name, so no loaded samples are reused, and the same entity and
        // channel, so a looping sound is replaced by the next.
        PlayExactly(AddSound(std::to_string(number++), wav));
        EXPECT_EQ(Left(7), heard) << number;
    }
}

TEST_F(Sound, UnplayableFilesGiveALineAndSilence) {
    // Writes 44 bytes of headers and two samples of 0x4000. The stated data length can differ from
    // the four bytes that are there.
    const auto wav = [](int format, int channels, int rate, int bits, int data_length) {
        formats::ByteWriter file;
        file.Text("RIFF").I32(40).Text("WAVEfmt ").I32(16).I16(format).I16(channels).I32(rate).I32(0).I16(0).I16(bits);
        return file.Text("data").I32(data_length).I32(0x40004000).bytes;
    };
    // The first 12 bytes end before the format chunk, and the first 36 end before the data chunk.
    const auto first = [](int count, const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + count); };
    const std::pair<Bytes, const char*> cases[] = {
        {{'R', 'I', 'F', 'F'}, "Missing RIFF/WAVE chunks\nx.wav is a stereo sample\n"},
        {first(12, wav(1, 1, 22050, 16, 4)), "Missing fmt chunk\n"},
        {first(36, wav(1, 1, 22050, 16, 4)), "Missing data chunk\nCouldn't load sound/x.wav\n"},
        {wav(3, 1, 22050, 16, 4), "Microsoft PCM format only\n"},
        {wav(1, 2, 22050, 16, 4), " is a stereo sample\n"},
        {wav(1, 1, 0, 16, 4), "unsupported"},
        {wav(1, 1, 22050, 0, 4), "unsupported"},
        {wav(1, 1, 22050, 16, 5), "reaches past its end"},
        {wav(1, 1, 22050, 16, 0), "Couldn't load"},
        {formats::WriteWav({.samples = {1, 2}, .loop_start = 1, .loop_length = 2}), "has a bad loop length\n"},
    };
    // All cases reuse one file name, so a failed load must not be remembered. The good file after
    // the loop is then heard under the same name.
    for (const auto& [bytes, complaint] : cases) {
        AddFile("sound/x.wav", bytes);
        EXPECT_THAT(Run("play x"), HasSubstr(complaint));
        EXPECT_THAT(Left(2), ElementsAre(0, 0)) << complaint;
    }
    AddFile("sound/x.wav", wav(1, 1, 22050, 16, 4));
    Run("play x");
    EXPECT_THAT(Left(3), ElementsAre(0x40 * 255, 0x40 * 255, 0));
}

// Needs the sox program. At 50 Hz a period is 441 output frames, so frame 110 lies in the middle
// of the high half and 330 in the middle of the low one. The sound ends after 0.2 * 22050 = 4410
// frames, so 4500 is silent.
TEST_F(Sound, FilesMadeBySoxLoad) {
    Sys_CreateDirectory(dir.Path("vq1/sound"));
    for (const std::string bits : {"8", "16"}) {
        ChildProcess sox({"sox", "-n", "-r", "11025", "-b", bits, dir.Path("vq1/sound/" + bits + ".wav"), "synth",
                          "0.2", "square", "50", "vol", "0.5"});
        ASSERT_EQ(sox.WaitForExit(), 0) << sox.Output();
        PlayExactly(S_RegisterSound(bits + ".wav"));
        const std::vector<int> heard = Left(5000);
        EXPECT_NEAR(heard[110], 16000, 1500);
        EXPECT_NEAR(heard[330], -16000, 1500);
        EXPECT_EQ(heard[4500], 0);
    }
}

// Three samples take 6 bytes in 16 bits and 3 in 8 bits. With precache off, the third sound is
// missing from the list until it is first played.
TEST_F(Sound, TheCvarsDecideWhenAndHowSamplesAreKept) {
    const formats::Wav wav{.samples = {512, 512, 512}, .loop_start = 0};
    AddSound("wide", wav);
    Run("loadas8bit 1");
    AddSound("narrow", {wav.samples});
    Run("precache 0");
    AddSound("late.wav", wav);
    const std::string listed = "L(16b)      6 : wide\n ( 8b)      3 : narrow\n";
    EXPECT_EQ(Run("soundlist"), listed + "Total resident: 9\n");

    Run("nosound 1;play late;nosound 0;playvol late 0.5");
    // The play command under nosound adds nothing. The other is heard alone, in 8 bits, where 512
    // is 2 and half volume gives 120 a step.
    EXPECT_THAT(Left(1), ElementsAre(2 * 120));
    EXPECT_EQ(Run("soundlist"), listed + "L( 8b)      3 : late.wav\nTotal resident: 12\n");
}

// The channel keeps its position and not the samples. After the flush the file is read again, and
// playback goes on at the third sample of the new data, which is also its last.
TEST_F(Sound, ASoundOutlivesTheEvictionOfItsSamples) {
    PlayExactly(AddSound("ramp", {{1, 2, 3, 4, 5, 6}}));
    EXPECT_THAT(Left(2), ElementsAre(1, 2));
    Cache_FlushCommand();
    AddFile("sound/ramp", formats::WriteWav({{10, 20, 30}}));
    EXPECT_THAT(Left(3), ElementsAre(30, 0, 0));
}

TEST_F(Sound, MixingKeepsItsLeadButNeverLapsTheRing) {
    Run("_snd_mixahead 0.1;snd_noextraupdate 1");
    S_MixBetweenFrames();
    EXPECT_EQ(sound_painted_time, 0);
    Listen(0);
    // Mixing stays 0.1 seconds ahead, 0.1 * 22050 = 2205 frames, even though nothing was played
    // yet.
    EXPECT_EQ(sound_painted_time, 2205);
    Run("_snd_mixahead 1000;snd_noextraupdate 0");
    S_MixBetweenFrames();
    // A lead of 1000 seconds is cut to the 16384 frames that the ring holds, since more would
    // overwrite sound not yet played.
    EXPECT_EQ(sound_painted_time, 16384);
}

// At attenuation 1 a sound fades out over 1000 units, so 500 straight ahead gives half, 127. To
// the right the same distance is doubled for one ear and silent for the other. Attenuation 0
// ignores distance, and so do sounds of entity 1, the listener.
TEST_F(Sound, DirectionAndDistanceSetTheVolumes) {
    sfx_t* steady = AddSteady("steady", 256);
    const struct {
        int entity;
        Vec3 origin;
        float attenuation;
        int left, right;
    } cases[] = {
        {2, {500, 0, 0}, 1, 0, 255},    {2, {0, 500, 0}, 1, 127, 127},  {2, {0, 1000, 0}, 1, 0, 0},
        {2, {0, 9000, 0}, 0, 255, 255}, {1, {9000, 0, 0}, 1, 255, 255},
    };
    for (const auto& c : cases) {
        // Without this the looping sounds of earlier cases would be added to the frame.
        S_SilenceAll();
        S_PlaySoundAt(c.entity, 0, steady, c.origin, 1, c.attenuation);
        const AudioFrame frame = Listen(1)[0];
        EXPECT_EQ(std::pair(int{frame.left}, int{frame.right}), std::pair(c.left, c.right));
    }
}

// On channel 1 of an entity a new sound replaces the old, while channel 0 adds another. That
// leaves one + ten = 11 steps of 255, and 10 after the stop.
TEST_F(Sound, ChannelsAreReplacedStoppedAndKeptForThePlayer) {
    sfx_t *one = AddSteady("one", 256), *ten = AddSteady("ten", 2560);
    S_PlaySoundAt(2, 1, ten, {});
    S_PlaySoundAt(2, 1, one, {});
    S_PlaySoundAt(2, 0, ten, {});
    EXPECT_THAT(Left(1), ElementsAre(11 * 255));
    S_StopEntitySound(2, 1);
    EXPECT_THAT(Left(1), ElementsAre(10 * 255));

    // The player's sound is the nearest to its end, and still the others take only each other's channels.
    S_PlaySoundAt(1, 0, one, {});
    sfx_t* silent = AddSound("silent", {std::vector<int16_t>(9000)});
    // One more than there are dynamic channels, so that every channel that can be taken is taken,
    // including the one still playing ten.
    for (int i = 0; i < DYNAMIC_CHANNELS + 1; i++)
        S_PlaySoundAt(3, 0, silent, {});
    EXPECT_THAT(Left(1), ElementsAre(255));
}

// Started together, two equal sounds would only be louder, so the second skips ahead. The skip is
// held inside the three samples, which leaves the second just its last: 255 + 255, then 255 twice
// from the first. The clock is moved on first so that this is not tested at time zero only.
TEST_F(Sound, ADoubledSoundStartsInsideItself) {
    Left(5000);
    sfx_t* click = AddSound("click", {{256, 256, 256}});
    S_PlaySoundAt(2, 0, click, {});
    S_PlaySoundAt(3, 0, click, {});
    EXPECT_THAT(Left(4), ElementsAre(510, 255, 255, 0));
}

TEST_F(Sound, StaticSoundsMergeAndClip) {
    sfx_t* loud = AddSteady("loud", INT16_MIN);
    // Adds more static sounds than there is room for; the surplus gives the message.
    for (int i = 0; i < 385; i++)
        S_AddLoopingSound(loud, {0, 10, 0}, 255, 64);
    EXPECT_THAT(TakeOutput(), HasSubstr("total_channels == MAX_CHANNELS\n"));
    Run("snd_show 1;volume 100");
    // The summed level is far below the 16-bit range and must stop at its lowest value instead of
    // wrapping round. The 1 printed next shows that the equal sounds were mixed as one channel.
    EXPECT_THAT(Left(1), ElementsAre(INT16_MIN));
    EXPECT_EQ(TakeOutput(), "----(1)----\n");
}

TEST_F(Sound, AmbientSoundsFadeInAtAHighFrameRate) {
    AddSteady("ambience/water1.wav", 256);
    BspLeaf pool;
    pool.contents = CONTENTS_WATER;
    pool.ambient_levels = {200};
    BspNode node;
    const Plane plane;
    node.plane = &plane;
    // Both sides of the plane lead to the same leaf, so the listener is in the water wherever it
    // stands.
    node.children = {&pool, &pool};
    Model world;
    world.brush.root = &node;
    world.brush.nodes = {&node, 1};
    cl.world_model = &world;
    cl_persist.signon = SIGNON_COMPLETE;

    // At this rate the volume grows by only 0.2 a frame, so rounding each step to a whole number
    // would keep it silent for good. After 100 frames it is near 20, and it settles at 60 and not
    // at the leaf's 200.
    host_frame_seconds = 0.002;
    const auto after_frames = [&](int frames) {
        for (int i = 1; i < frames; i++)
            Left(1);
        return Left(1)[0];
    };
    EXPECT_NEAR(after_frames(100), 20, 1);
    EXPECT_EQ(after_frames(400), 60);
}

// The tracks must be in place before CDAudio_Init looks for them. Track 2 is stereo, and track 3
// has a name in mixed case and half the output rate.
struct Music : Sound {
    void SetUp() override {
        AddFile("cd/track02.wav", formats::WriteWav({.samples = {100, -1, 200, -2}, .channels = 2}));
        AddFile("cd/Track03.WAV", formats::WriteWav({{1000, 2000, 3000}, 11025}));
        CDAudio_Init();
        CDAudio_FollowVolume();
    }
};

// Music at a lower rate is interpolated, so 1500 appears between 1000 and 2000, and the last
// sample is held. A looping track falls silent at its end until CDAudio_FollowVolume starts it
// again, so that call has to come regularly.
TEST_F(Music, TracksPlayOnceOrLoop) {
    Run("cd play 2");
    EXPECT_EQ(Listen(1)[0].right, -1);
    EXPECT_THAT(Left(2), ElementsAre(200, 0));
    CDAudio_FollowVolume();
    EXPECT_THAT(Left(1), ElementsAre(0));

    Run("cd remap 3 9 2;cd loop 1");
    // The remap sends track 1 to 3, so the loop command plays track 3.
    EXPECT_THAT(Left(7), ElementsAre(1000, 1500, 2000, 2500, 3000, 3000, 0));
    CDAudio_FollowVolume();
    EXPECT_THAT(Left(1), ElementsAre(1000));
    EXPECT_EQ(Run("cd loop 1;cd info;cd remap"),
              "3 tracks\nCurrently looping track 3\nVolume is 1.000000\n  1 -> 3\n  2 -> 9\n  3 -> 2\n");
    // Asking for the track that is already looping does not restart it: playback goes on from 1000
    // to 1500.
    EXPECT_THAT(Left(1), ElementsAre(1500));
}

TEST_F(Music, AnyChangeOfVolumeTogglesIt) {
    Run("cd play 3;bgmvolume 0.5");
    CDAudio_FollowVolume();
    EXPECT_EQ(bgmvolume.value, 0);
    EXPECT_THAT(Left(1), ElementsAre(0));
    Run("bgmvolume 0.3");
    CDAudio_FollowVolume();
    EXPECT_EQ(bgmvolume.value, 1);
    EXPECT_THAT(Left(1), ElementsAre(1000));
}

TEST_F(Music, TracksThatAreNotThereAreRefused) {
    EXPECT_EQ(Run("developer 1;cd play 1;cd play 102"),
              "CDAudio: track 1 is not audio\nCDAudio: Bad track number 102.\n");
    // The first play fails because the disc is ejected, and the second does nothing because the
    // music is off. The info command still answers, without naming a current track.
    EXPECT_EQ(Run("developer 0;cd eject;cd play 2;cd close;cd off;cd play 2;cd info"),
              "No CD in player.\n3 tracks\nVolume is 1.000000\n");
}

// Uses the plain Sound fixture, which adds no tracks. The play command looks at the directory
// again, so the text file added after CDAudio_Init changes the message.
TEST_F(Sound, ADiscWithoutMusicIsToldFromNoDisc) {
    Run("developer 1");
    CDAudio_Init();
    EXPECT_THAT(TakeOutput(), HasSubstr("CDAudio: drive not ready\nCDAudio_Init: No CD in player.\n"));
    AddFile("cd/notes.txt", "data");
    EXPECT_EQ(Run("cd play 1"), "CDAudio: no music tracks\nNo CD in player.\n");
}

} // namespace
