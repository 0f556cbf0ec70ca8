// Gathers the areas of the sample game and writes their files.
#include "sample/game.h"

#include "sample/audio/audio.h"
#include "sample/logic/logic.h"
#include "sample/maps/maps.h"
#include "sample/models/models.h"
#include "sample/palette.h"
#include "sample/pictures/pictures.h"
#include "sample/scripts.h"

#include <filesystem>
#include <fstream>

namespace sample {

namespace {

constexpr const char* PACK_NAME = "sample.pak";

void AddPalette(Game& game) {
    game.packed["gfx/palette.lmp"] = formats::WritePalette(GamePalette());
    game.packed["gfx/colormap.lmp"] = ColorMap();
}

// By way of a new file, so that a running game keeps the one that it has open.
void ReplaceFile(const std::filesystem::path& path, ByteSpan contents) {
    std::filesystem::create_directories(path.parent_path());
    const std::string draft = path.string() + ".new";
    std::ofstream file(draft, std::ios::binary);
    file << AsText(contents);
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + draft);
    std::filesystem::rename(draft, path);
}

} // namespace

Game GenerateGame() {
    Game game;
    AddPalette(game);
    AddGraphicsWad(game);
    AddMenus(game);
    AddScenery(game);
    AddModels(game);
    AddSounds(game);
    AddMusic(game);
    AddScripts(game);
    AddLogic(game);
    AddMaps(game);
    return game;
}

void InstallGame(const Game& game, const std::string& directory) {
    const std::filesystem::path root = directory;
    for (const auto& [name, contents] : game.loose)
        ReplaceFile(root / name, contents);
    for (const auto& [name, contents] : game.settings)
        if (!std::filesystem::exists(root / name))
            ReplaceFile(root / name, contents);
    // Last, because the build takes a fresh pack to mean that everything is written.
    ReplaceFile(root / PACK_NAME, formats::WritePack(game.packed));
}

} // namespace sample
