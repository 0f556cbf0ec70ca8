// The one random generator of the process.
#pragma once

#include <cstdint>

constexpr int RANDOM_MAX = 32767;

inline uint64_t com_random_state = 1;

inline void Com_SeedRandom(uint64_t seed) {
    com_random_state = seed;
}

// 0 to RANDOM_MAX.
inline int Com_Random() {
    com_random_state = com_random_state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>(com_random_state >> 49);
}

// 0 to `limit`, both included.
inline float Com_RandomReal(float limit) {
    return static_cast<float>(Com_Random()) * limit / RANDOM_MAX;
}

// True `times` out of `out_of`.
inline bool Com_Chance(float times, float out_of = 100) {
    return Com_RandomReal(out_of) < times;
}
