// Oscillators, filters and envelopes.
#include "sample/audio/synth.h"

#include "sample/paint.h"

namespace sample {

namespace {

// Renders tones into signals of float samples and turns these into 16-bit sound. For Play, an
// Oscillator supplies the waveform sample by sample, and Play multiplies it by the envelope and
// adds it to the signal. Echo and CloseLoop rework a signal in place. Nothing is clipped on the
// way, as Record scales the finished channels by their loudest value.
constexpr float RELEASE_SHARE = 0.1f;
constexpr float CLICKS_A_SECOND = 35;
constexpr float VOWEL[] = {560, 1050};

struct Partial {
    float ratio, gain, decay;
};

// Ratios that are not whole numbers make it sound like metal. The higher partials die away sooner:
// half-way through the tone the last is down to exp(-5), less than a hundredth.
constexpr Partial BELL[] = {{1, 0.7f, 0}, {2.01f, 0.3f, 3}, {2.76f, 0.25f, 5}, {5.4f, 0.12f, 10}};

size_t Samples(float seconds) {
    return static_cast<size_t>(seconds * SAMPLE_RATE);
}

// A two-pole resonator, whose output below and around its pitch can both be read.
struct Filter {
    float low = 0, band = 0;

    const Filter& Step(float input, float pitch, float damping) {
        // The cap keeps the feedback from running away at high pitches.
        const float rate = std::min(TAU * pitch / SAMPLE_RATE, 1.0f);
        low += rate * band;
        band += rate * (input - low - damping * band);
        return *this;
    }
};

class Oscillator {
public:
    explicit Oscillator(uint32_t seed) : random(seed) {}

    // `age` runs from 0 to 1 over the tone.
    float Next(Voice voice, float pitch, float age) {
        cycles += static_cast<double>(pitch) / SAMPLE_RATE;
        // Filtering takes more from the noise the lower the pitch is.
        const float noise = random.Between(-1, 1) * std::sqrt(2000 / pitch);
        const float saw = 2 * Phase(1) - 1;
        switch (voice) {
        case Voice::Sine: return std::sin(TAU * Phase(1));
        case Voice::Bell: return Bell(pitch, age);
        case Voice::Reed: return first.Step(saw, 3.5f * pitch, 1.2f).low;
        // The two resonances stay put while the pitch of the saw moves, as in a voice. Each needs
        // its own Filter, which carries state from sample to sample.
        case Voice::Throat: return first.Step(saw, VOWEL[0], 0.25f).band + 0.6f * second.Step(saw, VOWEL[1], 0.2f).band;
        case Voice::Rumble: return first.Step(noise, pitch, 1.1f).low;
        case Voice::Hiss: return 0.6f * first.Step(noise, pitch, 0.4f).band;
        case Voice::Crackle:
            return first.Step(random.Unit() < CLICKS_A_SECOND / SAMPLE_RATE ? 3 * noise : 0, pitch, 0.15f).band;
        }
        return 0;
    }

private:
    float Phase(float ratio) const { return static_cast<float>(cycles * ratio - std::floor(cycles * ratio)); }

    float Bell(float pitch, float age) const {
        float sum = 0;
        // A partial at or above half the sample rate would fold back as a false lower tone, so it
        // is left out.
        for (const Partial& partial : BELL)
            if (2 * pitch * partial.ratio < SAMPLE_RATE)
                sum += partial.gain * std::exp(-partial.decay * age) * std::sin(TAU * Phase(partial.ratio));
        return sum;
    }

    Random random;
    // Not wrapped at 1, because Phase multiplies it by ratios such as 2.01, and those partials
    // would jump at each wrap.
    double cycles = 0;
    Filter first, second;
};

} // namespace

void Play(Signal& signal, const Tone& tone) {
    const size_t start = Samples(tone.start), count = Samples(tone.length);
    signal.resize(std::max(signal.size(), start + count));
    Oscillator oscillator(static_cast<uint32_t>(start + count + tone.from_pitch));
    // The pitch glides by equal ratios: from 100 to 400 Hz it passes 200 half-way. Both pitches
    // must be above zero.
    const float glide = std::log(tone.to_pitch / tone.from_pitch);
    for (size_t i = 0; i < count; i++) {
        const float age = static_cast<float>(i) / count, time = age * tone.length;
        // The attack is a divisor and must be above zero.
        float level = tone.gain * Saturate(time / tone.attack) * std::exp(-tone.decay * age);
        level *= Saturate((1 - age) / RELEASE_SHARE);
        if (tone.tremolo > 0)
            level *= 0.65f + 0.35f * std::cos(TAU * tone.tremolo * time);
        signal[start + i] += level * oscillator.Next(tone.voice, tone.from_pitch * std::exp(glide * age), age);
    }
}

void Echo(Signal& signal, float delay, float feedback) {
    const size_t gap = Samples(delay);
    float muffled = 0;
    // The delayed sample already holds earlier echoes, so each repeat feeds the next; the feedback
    // must stay below 1 for them to die away.
    for (size_t i = gap; i < signal.size(); i++) {
        muffled = Mix(muffled, signal[i - gap], 0.4f);
        signal[i] += feedback * muffled;
    }
}

void CloseLoop(Signal& signal, float overlap) {
    // The tones' own release is no part of the loop.
    const size_t count = Samples(overlap);
    const size_t length = static_cast<size_t>(std::lround(signal.size() * (1 - RELEASE_SHARE))) - count;
    for (size_t i = 0; i < count; i++) {
        const float fade = static_cast<float>(i) / count;
        // The first sample becomes the one that followed the last sample kept, so the jump back is
        // smooth. The square roots keep the power even: half-way both are 0.707, and their squares
        // add up to 1.
        signal[i] = signal[i] * std::sqrt(fade) + signal[length + i] * std::sqrt(1 - fade);
    }
    signal.resize(length);
}

// One factor for all channels keeps their balance. They must be equally long, as the first sets
// the count, and not all silent, as the loudest value is the divisor. A peak of 0.95 puts that
// value at about 31128.
formats::Wav Record(const std::vector<Signal>& channels, float peak) {
    float loudest = 0;
    for (const Signal& channel : channels)
        for (float value : channel)
            loudest = std::max(loudest, std::abs(value));

    formats::Wav wav;
    wav.rate = SAMPLE_RATE;
    wav.channels = static_cast<int>(channels.size());
    for (size_t i = 0; i < channels[0].size(); i++)
        for (const Signal& channel : channels)
            wav.samples.push_back(static_cast<int16_t>(channel[i] / loudest * peak * INT16_MAX));
    return wav;
}

} // namespace sample
