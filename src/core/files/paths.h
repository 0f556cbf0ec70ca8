// File names: their parts, and the one test that keeps a name from outside below a game directory.
#pragma once

#include <optional>
#include <string>

// The name with '/' for every '\'; nothing when it is empty, absolute, names a drive or has ".." as a component.
std::optional<std::string> COM_NormalName(std::string_view name);

// Up to the first '.'.
std::string_view COM_CutExtension(std::string_view name);

// Between the last '/' and the last '.'; "?model?" when that is nothing.
std::string_view COM_BaseNameOf(std::string_view name);

// Appends the extension, given with its point, unless the last component has one.
std::string COM_EnsureExtension(std::string_view name, std::string_view extension);
