// Listing the named records of a registry.
#pragma once

#include <string_view>
#include <vector>

// The names that begin with a prefix, from the last record to the first.
template <class Records, class NameOf>
std::vector<std::string_view> NewestMatches(const Records& records, std::string_view prefix, NameOf name_of) {
    std::vector<std::string_view> names;
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        if (const std::string_view name = name_of(*record); name.starts_with(prefix))
            names.push_back(name);
    return names;
}

// The names that a completion offers for a prefix: none for an empty one.
template <class Records, class NameOf>
std::vector<std::string_view> CompletionMatches(const Records& records, std::string_view prefix, NameOf name_of) {
    return prefix.empty() ? std::vector<std::string_view>{} : NewestMatches(records, prefix, name_of);
}
