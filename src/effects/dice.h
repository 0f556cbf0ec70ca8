// The random numbers that effects are described in.
#pragma once

#include "core/random.h"
#include "core/vec3.h"

#include <iterator>

inline bool Flip() {
    return Com_Random() & 1;
}

template <class T>
T Either(T heads, T tails) {
    return Flip() ? heads : tails;
}

template <class Choices>
auto OneOf(const Choices& choices) {
    return choices[static_cast<size_t>(Com_Random()) % std::size(choices)];
}

// Whole numbers: any of the bits of a mask; 0 to count - 1; and -reach to reach - 1, for a power of two.
inline float Bits(int mask) {
    return static_cast<float>(Com_Random() & mask);
}
inline float Below(int count) {
    return static_cast<float>(Com_Random() % count);
}
inline float Jitter(int reach) {
    return Bits(2 * reach - 1) - static_cast<float>(reach);
}

// Real numbers, both ends included.
inline float Between(float low, float high) {
    return low + Com_RandomReal(high - low);
}
inline float Spread(float reach) {
    return Between(-reach, reach);
}

// A roll of its own for every axis, or for x and y alone.
template <class Roll>
Vec3 EachAxis(Roll roll) {
    return {roll(), roll(), roll()};
}
template <class Roll>
Vec3 EachSide(Roll roll, float z = 0) {
    return {roll(), roll(), z};
}

inline Vec3 BitsXYZ(int mask) {
    return {Bits(mask), Bits(mask), Bits(mask)};
}
inline Vec3 JitterXYZ(int reach) {
    return {Jitter(reach), Jitter(reach), Jitter(reach)};
}
inline Vec3 JitterXY(int reach, float z = 0) {
    return {Jitter(reach), Jitter(reach), z};
}
inline Vec3 SpreadXYZ(float reach) {
    return {Spread(reach), Spread(reach), Spread(reach)};
}
inline Vec3 SpreadXY(float reach, float z = 0) {
    return {Spread(reach), Spread(reach), z};
}

// Any of the bits of a mask, less an offset.
inline Vec3 BitsXY(int mask, float offset, float z = 0) {
    return {Bits(mask) - offset, Bits(mask) - offset, z};
}

constexpr Vec3 Up(float height) {
    return {0, 0, height};
}
