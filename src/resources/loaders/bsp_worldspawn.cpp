// The keys of a map's first entity that must be known before its textures are read.
#include "resources/loaders/bsp.h"

#include "core/tokenizer.h"
#include "resources/cvars.h"
#include "resources/hooks.h"
#include "resources/wad.h"

namespace {

// The list holds paths on the author's machine; only their file names count.
void RegisterWads(std::string_view list) {
    while (!list.empty()) {
        const std::string_view path = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(path.size() + 1, list.size()));
        const std::string_view file_name = path.substr(path.find_last_of("\\/:") + 1);
        if (!file_name.empty())
            W_LoadTextureWadFile(std::string(gl_themefolder.text) + '/' + std::string(file_name));
    }
}

} // namespace

void Mod_ReadWorldspawnKeys(std::string_view entities) {
    if (COM_NextToken(entities) != "{")
        return;
    for (auto token = COM_NextToken(entities); token && token != "}"; token = COM_NextToken(entities)) {
        const std::string_view key = token->substr(0, token->find_last_not_of(' ') + 1);
        const std::optional<std::string_view> value = COM_NextToken(entities);
        if (!value)
            return;
        if (key == "sky" || key == "skyname")
            resource_hooks.select_sky_box(*value);
        else if (key == "wad")
            RegisterWads(*value);
    }
}
