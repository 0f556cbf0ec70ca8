// What the real executable plays, as SDL's disk driver records it, and the game without a sound device.
#include "formats/map/map.h"
#include "formats/wav.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "support/client_fixture.h"
#include "support/game_session.h"

#include <gmock/gmock.h>

#include <complex>
#include <numbers>

using formats::ByteWriter;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr double AMPLITUDE = 4000, TOLERANCE = 0.02;

// A game that falls behind leaves silence, so any one stretch of the recording may pass for all. This many frames are
// sent in one piece even by the output in blocks; they hold ten loops, and whole periods of every tone.
constexpr size_t STRETCH = 2000, LOOP = 200;

struct Tone {
    int period;         // in frames of the output
    double left, right; // as parts of AMPLITUDE
};

constexpr Tone ON_THE_RIGHT{100, 0, 1.5}, NEAR_AHEAD{50, 0.75, 0.75}, FAR_AHEAD{40, 0.25, 0.25}, MUSIC{25, 1, 0};

int16_t Sine(size_t index, int period) {
    return static_cast<int16_t>(AMPLITUDE * std::sin(2 * std::numbers::pi * static_cast<double>(index) / period));
}

// At half the output's rate, and with a silence before the loop that must not come again.
Bytes LoopingSound(Tone tone, int output_rate) {
    constexpr int LEAD_IN = 33;
    formats::Wav wav{.samples = std::vector<int16_t>(LEAD_IN), .rate = output_rate / 2, .loop_start = LEAD_IN};
    for (size_t i = 0; i < LOOP / 2; i++)
        wav.samples.push_back(Sine(i, tone.period / 2));
    return formats::WriteWav(wav);
}

// A second at twice the output's rate, on the left only.
Bytes MusicTrack(int output_rate) {
    formats::Wav wav{.rate = 2 * output_rate, .channels = 2};
    for (int i = 0; i < wav.rate; i++)
        wav.samples.insert(wav.samples.end(), {Sine(i, 2 * MUSIC.period), 0});
    return formats::WriteWav(wav);
}

// The listener is at the origin and looks along x. A sound fades out over 1000 units.
Bytes ConcertDemo() {
    const auto at = [](int x, int y) { return ByteWriter().I16(8 * x).I16(8 * y).I16(0).bytes; };
    ByteWriter sounds;
    sounds.U8(svc_spawnstaticsound).Append(at(0, -250)).U8(1).U8(255).U8(64);
    sounds.U8(svc_spawnstaticsound).Append(at(250, 0)).U8(2).U8(255).U8(64);
    sounds.U8(svc_sound).U8(0).I16(2 * SOUND_CHANNELS_PER_ENTITY).U8(3).Append(at(750, 0));
    sounds.U8(svc_cdtrack).U8(2).U8(2);

    std::vector<Bytes> messages{ClientFixture::SignOn({"right.wav", "near.wav", "far.wav"}).bytes, sounds.bytes};
    for (int tenths = 11; tenths < 3000; tenths++)
        messages.push_back(
            ByteWriter().U8(svc_time).F32(static_cast<float>(tenths) / 10).U8(UPDATE_MARKER).U8(1).bytes);
    return ClientFixture::Demo(messages);
}

// How far the stretch is from holding these tones, at worst.
double Mismatch(std::span<const AudioFrame> stretch, const std::vector<Tone>& tones) {
    constexpr double SCALE = 2 / (AMPLITUDE * STRETCH);
    double worst = 0;
    for (const Tone& tone : tones) {
        const std::complex<double> step = std::polar(1.0, 2 * std::numbers::pi / tone.period);
        std::complex<double> phase = SCALE, left, right;
        for (const AudioFrame frame : stretch) {
            left += phase * static_cast<double>(frame.left);
            right += phase * static_cast<double>(frame.right);
            phase *= step;
        }
        worst = std::max({worst, std::abs(std::abs(left) - tone.left), std::abs(std::abs(right) - tone.right)});
    }
    return worst;
}

class Recording {
public:
    SessionOptions Options() const {
        return {.width = 320,
                .height = 240,
                .sound = true,
                .environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir.Path("played.raw")}};
    }

    // Listens on until a stretch is accepted. False when the time ends first.
    template <class Judge>
    bool WaitFor(Judge accepts) {
        constexpr size_t STEP = 32;
        for (const double deadline = Sys_Seconds() + 60; Sys_Seconds() < deadline; Sys_Sleep(0.05)) {
            const std::string file = dir.Read("played.raw");
            const std::span frames(reinterpret_cast<const AudioFrame*>(file.data()), file.size() / sizeof(AudioFrame));
            for (; position + STRETCH <= frames.size(); position += STEP)
                if (!IsSilent(frames.subspan(position, STEP)) && accepts(frames.subspan(position, STRETCH)))
                    return true;
        }
        return false;
    }

    bool WaitForTones(const std::vector<Tone>& tones) {
        return WaitFor([&](std::span<const AudioFrame> stretch) { return Mismatch(stretch, tones) < TOLERANCE; });
    }

private:
    static bool IsSilent(std::span<const AudioFrame> frames) {
        return std::all_of(frames.begin(), frames.end(), [](AudioFrame frame) { return !frame.left && !frame.right; });
    }

    TempDir dir;
    size_t position = 0;
};

void PlayConcert(const std::vector<std::string>& switches, int rate) {
    formats::Map map;
    map.AddRoom({-64, -128, -128}, {192, 128, 128});
    Recording recording;
    SessionOptions options = recording.Options();
    options.switches = switches;
    options.files = {
        {"maps/room.bsp", formats::BuildMap(map).bsp},         {"concert.dem", ConcertDemo()},
        {"sound/right.wav", LoopingSound(ON_THE_RIGHT, rate)}, {"sound/near.wav", LoopingSound(NEAR_AHEAD, rate)},
        {"sound/far.wav", LoopingSound(FAR_AHEAD, rate)},      {"cd/track02.wav", MusicTrack(rate)}};
    GameSession game(options);
    EXPECT_THAT(game.Log(), HasSubstr("Sound sampling rate: " + std::to_string(rate)));

    // A gap of one frame at each loop would already put a tone out of step with itself.
    game.EnterLevel("volume 1; ambient_level 0; _snd_mixahead 0.7; playdemo concert");
    ASSERT_TRUE(recording.WaitForTones({ON_THE_RIGHT, NEAR_AHEAD, FAR_AHEAD, MUSIC})) << game.Log();
    game.Run("cd pause");
    ASSERT_TRUE(recording.WaitForTones({ON_THE_RIGHT, NEAR_AHEAD, FAR_AHEAD, {MUSIC.period, 0, 0}}));
    game.Run("stopsound; cd resume");
    ASSERT_TRUE(recording.WaitForTones({{ON_THE_RIGHT.period, 0, 0}, {FAR_AHEAD.period, 0, 0}, MUSIC}));
    EXPECT_EQ(game.Stop(), 0);
}

TEST(Hearing, TheRingPlaysPitchDirectionDistanceLoopsAndMusic) {
    PlayConcert({}, 22050);
}

TEST(Hearing, TheBlocksPlayTheSame) {
    PlayConcert({"-wavonly"}, 22100);
}

TEST(Hearing, TheSampleGameHasItsSoundsAndMusic) {
    Recording recording;
    GameSession game(recording.Options());
    game.EnterLevel("bgmvolume 0; _snd_mixahead 0.7; map start");
    EXPECT_THAT(game.Run("cd info; +attack"), HasSubstr("Paused looping track"));
    EXPECT_TRUE(recording.WaitFor([](std::span<const AudioFrame> stretch) { return stretch[0].left > 2000; }));
    EXPECT_THAT(game.Log(), Not(testing::ContainsRegex("Couldn't load sound|not looped|is damaged")));
}

// A missing device is reported; sound switched off or simulated adds no line of its own before the CD's.
TEST(Hearing, WithoutADeviceTheGameRunsAndSaysSoOnce) {
    const std::pair<SessionOptions, std::string> cases[] = {
        {{.sound = true, .environment = {"SDL_AUDIODRIVER=none"}}, "No sound device initialized\n"},
        {{.switches = {"-nosound"}, .sound = true}, "\nSound Initialization\nCD"},
        {{.switches = {"-simsound"}, .sound = true}, "\nSound Initialization\nSound sampling rate: 22050\nCD"},
    };
    for (const auto& [options, notice] : cases) {
        SCOPED_TRACE(notice);
        GameSession game(options);
        game.StartMap("start");
        game.Run("+attack; play misc/talk; wait; wait; stopsound");
        EXPECT_EQ(game.Stop(), 0);
        const std::string log = game.Log();
        EXPECT_THAT(log, HasSubstr(notice));
        EXPECT_EQ(log.find(notice), log.rfind(notice));
        EXPECT_THAT(log, Not(HasSubstr("DirectSound initialized")));
    }
}

} // namespace
