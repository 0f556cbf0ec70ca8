// Hash tables keyed by name that can be searched with a string_view.
#pragma once

#include "core/text.h"

#include <unordered_map>

struct NameHash {
    using is_transparent = void;

    // Folds case, so that one hash serves both kinds of table.
    size_t operator()(std::string_view name) const {
        size_t hash = 0;
        for (char c : name)
            hash = hash * 131 + static_cast<unsigned char>(Com_LowerCase(c));
        return hash;
    }
};

struct NameEqualsNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return Com_EqualsNoCase(a, b); }
};

template <class Value>
using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

template <class Value>
using NameMapNoCase = std::unordered_map<std::string, Value, NameHash, NameEqualsNoCase>;
