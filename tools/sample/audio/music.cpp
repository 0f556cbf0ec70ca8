// Two short pieces in D minor, written as the tracks of the CD folder.
#include "sample/audio/audio.h"

#include "sample/audio/synth.h"
#include "sample/catalog.h"
#include "sample/paint.h"

namespace sample {

namespace {

using enum Voice;

// Composes two looping stereo tracks and stores them as WAVE data among the game's loose files.
// Each piece walks through the chords with a running time in seconds and hands its tones to a
// Stage, which renders them one by one and mixes them into both channels. The time reached at the
// end is the length of the track; Finish then adds the echo, folds the tail over the start and
// converts the result.
constexpr float LOW_D = 73.416f;
constexpr int OCTAVE = 12;
constexpr float PEAK = 0.5f;
constexpr float TAIL = 3; // seconds that ring on past the last bar

// Semitones above the low D, the root first.
using Chord = std::array<int, 4>;

// Pads take the first three notes of a chord, bells the last three, and the bass the first three
// by index.
constexpr Chord PROGRESSION[] = {{0, 7, 15, 26}, {-4, 8, 15, 24}, {3, 10, 19, 26}, {-2, 10, 17, 24},
                                 {0, 7, 15, 22}, {5, 12, 20, 27}, {-4, 8, 15, 22}, {-5, 7, 14, 22}};

float Pitch(int semitones) {
    return LOW_D * std::exp2(static_cast<float>(semitones) / OCTAVE);
}

class Stage {
public:
    // `pan` runs from 0 at the left to 1 at the right.
    void Add(Tone tone, float pan) {
        const size_t start = static_cast<size_t>(tone.start * SAMPLE_RATE);
        // The tone is rendered from zero into its own buffer, and its start is applied in the
        // mixing below, where each channel gets its own weight.
        tone.start = 0;
        Signal note;
        Play(note, tone);
        for (Signal& channel : channels) {
            channel.resize(std::max(channel.size(), start + note.size()));
            // Flipped once for each channel: a pan of 0.2 gives 0.8 to the left, then 0.2 to the
            // right.
            pan = 1 - pan;
            for (size_t i = 0; i < note.size(); i++)
                channel[start + i] += note[i] * pan;
        }
    }

    // What rings on past `seconds` is laid over the start, so that the track repeats without a break.
    Bytes Finish(float seconds, float beat, float echo) {
        const size_t length = static_cast<size_t>(seconds * SAMPLE_RATE);
        // The echo comes after three quarters of a beat on the left and a whole beat on the right.
        float delay = beat * 0.75f;
        for (Signal& channel : channels) {
            // Echo does not lengthen a signal, so the room for it is made first. It must run
            // before the fold, or the echoes of the last notes would not reach the start.
            channel.resize(length + static_cast<size_t>(TAIL * SAMPLE_RATE));
            Echo(channel, delay, echo);
            delay = beat;
            for (size_t i = length; i < channel.size(); i++)
                channel[i - length] += channel[i];
            channel.resize(length);
        }
        return formats::WriteWav(Record(channels, PEAK));
    }

private:
    std::vector<Signal> channels{2};
};

void AddPad(Stage& stage, const Chord& chord, float start, float length, float gain) {
    for (size_t note = 0; note < 3; note++) {
        const float pitch = Pitch(chord[note]);
        // A chord swells over 0.45 of its length and outlasts it by 0.3, so it blends into the
        // next. The notes sit at 0.5, 0.35 and 0.8 from left to right.
        stage.Add({Reed, start, length * 1.3f, pitch, pitch * 1.002f, gain, 1.4f, length * 0.45f},
                  0.5f + (note == 1 ? -0.15f : 0.15f) * note);
    }
}

// Slow chords under wandering bells.
Bytes Exploring() {
    constexpr float BEAT = 0.75f;
    constexpr int BEATS_A_BAR = 8;
    Stage stage;
    // The draws below are taken in a fixed order; adding or moving one changes the rest of the
    // tune.
    Random random(21);
    float time = 0;
    for (const Chord& chord : PROGRESSION) {
        AddPad(stage, chord, time, BEAT * BEATS_A_BAR, 0.5f);
        for (int beat = 0; beat < BEATS_A_BAR; beat++, time += BEAT) {
            // Picks one of the notes 1 to 3, so Unit must stay below 1. Beats 0, 3 and 6 lie an
            // octave above the others.
            const float pitch =
                Pitch(chord[1 + static_cast<size_t>(random.Unit() * 3)] + OCTAVE * (beat % 3 == 0 ? 2 : 1));
            if (beat % 4 == 0 || random.Unit() < 0.55f)
                stage.Add({Bell, time, 2.4f, pitch, pitch, 0.36f}, random.Between(0.2f, 0.8f));
        }
    }
    return stage.Finish(time, BEAT, 0.45f);
}

// Drums and a running bass under the same chords.
Bytes Fighting() {
    constexpr float STEP = 0.125f;
    constexpr std::string_view KICK = "x..x..x...x..x..", SNARE = "....x.......x..x", BASS = "0.01.00.1.00.102";
    constexpr int STEPS_A_CHORD = 32;
    Stage stage;
    float time = 0;
    for (const Chord& chord : PROGRESSION) {
        AddPad(stage, chord, time, STEP * STEPS_A_CHORD, 0.28f);
        for (int step = 0; step < STEPS_A_CHORD; step++, time += STEP) {
            // The three patterns must be equally long. Their 16 steps run twice for each chord.
            const size_t place = step % KICK.size();
            if (KICK[place] == 'x')
                stage.Add({Sine, time, 0.25f, 125, 40, 1.1f}, 0.5f);
            if (SNARE[place] == 'x')
                stage.Add({Hiss, time, 0.2f, 1900, 1200, 0.9f}, 0.45f);
            if (step % 2 == 0)
                stage.Add({Hiss, time, 0.04f, 3400, 3400, 0.3f}, 0.7f);
            if (BASS[place] != '.') {
                const float pitch = Pitch(chord[BASS[place] - '0']);
                stage.Add({Reed, time, 0.2f, pitch, pitch, 0.7f, 2.5f}, 0.5f);
            }
            // Every third step goes against the patterns of 16: steps 0, 3, 6 and 9 take the notes
            // 1, 2, 3 and 1, on alternate sides.
            if (step % 3 == 0) {
                const float pitch = Pitch(chord[1 + step / 3 % 3] + 2 * OCTAVE);
                stage.Add({Bell, time, 0.6f, pitch, pitch, 0.25f}, step % 2 == 0 ? 0.25f : 0.75f);
            }
        }
    }
    return stage.Finish(time, 4 * STEP, 0.2f);
}

// Holds for numbers of one digit: 2 gives cd/track02.wav.
std::string TrackName(int number) {
    return "cd/track0" + std::to_string(number) + ".wav";
}

} // namespace

void AddMusic(Game& game) {
    game.loose[TrackName(TRACK_EXPLORING)] = Exploring();
    game.loose[TrackName(TRACK_FIGHTING)] = Fighting();
}

} // namespace sample
