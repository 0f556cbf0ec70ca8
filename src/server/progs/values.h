// The values that the engine and the game logic hand to each other. Each is one 32-bit word, and the game logic may
// have put anything there, so following one is checked: a bad one ends in "Program error".
#pragma once

#include "core/numbers.h"

#include <cstdint>
#include <cstring>
#include <string_view>

struct edict;

// A word of the globals block or of an entity's fields, of any type.
struct [[gnu::may_alias]] ProgsWord {
    uint32_t bits = 0;

    // A Vec3 takes this word and the two after it.
    template <class T>
    T As() const {
        T value;
        std::memcpy(static_cast<void*>(&value), this, sizeof value);
        return value;
    }

    template <class T>
    void Set(T value) {
        static_assert(sizeof value == 4 || sizeof value == 12);
        std::memcpy(static_cast<void*>(this), &value, sizeof value);
    }
};

// The byte distance of an entity's record from the world's. `ref = entity`, `ref == entity` and `ref->fields` all work.
struct EntityRef {
    uint32_t distance = 0;

    EntityRef() = default;
    inline EntityRef(const edict& entity);

    bool IsWorld() const { return distance == 0; }
    bool operator==(const EntityRef&) const = default;

    inline edict& operator*() const;
    edict* operator->() const { return &**this; }
};

// An offset into the program's string block, or the handle of a text that the engine made (progs/strings.h).
struct StringRef {
    uint32_t handle = 0;

    // Valid until the game logic runs again.
    const char* c_str() const;
    std::string_view view() const { return c_str(); }

    bool empty() const { return c_str()[0] == '\0'; }
    bool operator==(std::string_view text) const { return view() == text; }
};

// An index into the program's functions; 0 is none.
struct FunctionRef {
    uint32_t index = 0;

    explicit operator bool() const { return index != 0; }
};

// A float that holds an enumerator. One with a fraction equals none.
template <class Enum>
struct FloatEnum {
    float value = 0;

    FloatEnum& operator=(Enum enumerator) {
        value = static_cast<float>(enumerator);
        return *this;
    }
    bool operator==(Enum enumerator) const { return value == static_cast<float>(enumerator); }

    // For a switch; a fraction is dropped.
    Enum Get() const { return static_cast<Enum>(Com_TruncateToInt(value)); }
};

// A float that holds a set of bits.
struct FloatBits {
    float value = 0;

    int Bits() const { return Com_TruncateToInt(value); }
    bool Has(int any_of) const { return (Bits() & any_of) != 0; }
    void Set(int bits) { value = static_cast<float>(Bits() | bits); }
    void Clear(int bits) { value = static_cast<float>(Bits() & ~bits); }
    void Toggle(int bits) { value = static_cast<float>(Bits() ^ bits); }
};
