// File names.
#include "core/files/paths.h"

#include <algorithm>

namespace {

// Takes file names apart as plain text, without asking the file system. The functions that return
// a view point into the caller's text, which must outlive it.
constexpr size_t NOT_FOUND = std::string_view::npos;

std::string_view LastComponent(std::string_view name) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    return name.substr(name.find_last_of("/\\") + 1);
}

} // namespace

std::optional<std::string> COM_NormalName(std::string_view name) {
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    const bool names_drive = normal.size() > 1 && normal[1] == ':';
    // The added slashes let a ".." at either end match too, while "a..b" passes.
    const bool climbs = ('/' + normal + '/').find("/../") != NOT_FOUND;
    if (normal.empty() || normal[0] == '/' || names_drive || climbs || normal.find('\0') != NOT_FOUND)
        return std::nullopt;
    return normal;
}

std::string_view COM_CutExtension(std::string_view name) {
    return name.substr(0, name.find('.'));
}

std::string_view COM_BaseNameOf(std::string_view name) {
    const std::string_view file = LastComponent(name);
    const size_t point = file.rfind('.');
    return point == NOT_FOUND || point == 0 ? "?model?" : file.substr(0, point);
}

std::string COM_EnsureExtension(std::string_view name, std::string_view extension) {
    std::string whole(name);
    if (LastComponent(name).find('.') == NOT_FOUND)
        whole += extension;
    return whole;
}
