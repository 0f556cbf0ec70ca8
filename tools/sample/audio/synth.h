// A small synthesiser: a sound is a sum of gliding, decaying tones.
#pragma once

#include "formats/wav.h"

namespace sample {

constexpr int SAMPLE_RATE = 22050;

enum class Voice {
    Sine,
    Bell,    // partials out of tune with each other, as in struck metal
    Reed,    // a soft sawtooth
    Throat,  // a sawtooth through a vowel
    Rumble,  // noise below the pitch
    Hiss,    // noise around the pitch
    Crackle, // sparse clicks that ring at the pitch
};

struct Tone {
    Voice voice = Voice::Sine;
    float start = 0, length = 1;            // seconds
    float from_pitch = 440, to_pitch = 440; // hertz
    float gain = 1;
    float decay = 5;       // it falls by a factor of e this often over its length
    float attack = 0.003f; // seconds
    float tremolo = 0;     // hertz
};

using Signal = std::vector<float>;

// Adds the tone, making the signal longer where it must.
void Play(Signal& signal, const Tone& tone);

// Adds echoes that die away, within the signal's length.
void Echo(Signal& signal, float delay, float feedback);

// Shortens the signal by fading its last `overlap` seconds into its start, so that it repeats without a seam.
void CloseLoop(Signal& signal, float overlap);

// One signal a channel, all of one length, scaled together so that the loudest sample is `peak` of full scale.
formats::Wav Record(const std::vector<Signal>& channels, float peak);

} // namespace sample
