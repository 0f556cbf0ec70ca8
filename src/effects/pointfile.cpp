// Shows the path along which a map leaks, as its compiler wrote it to a point file.
#include "core/console.h"
#include "core/files/file_system.h"
#include "effects/generators/recipe.h"
#include "server/server.h"
#include "world/client_state.h"

#include <sstream>

namespace {

// Emits one static dot for every three numbers in the point file named after the server's level.
// Reading stops at the end of the text, at anything that is not a number, or when R_Emit fails.
constexpr float POINTS_DIE_AT = 99; // client time
constexpr int POINT_COLOR_MASK = 15;

} // namespace

void R_PointfileCommand() {
    const std::string path = Com_Format("maps/%s.pts", sv_state.name.c_str());
    std::optional<FileStream> file = COM_FindFile(path);
    if (!file)
        return Con_Write("couldn't open %s\n", path.c_str());
    Con_Write("Reading %s...\n", path.c_str());

    const Bytes bytes = file->ReadRest();
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    const Fate fate{PT_STATIC, POINTS_DIE_AT - static_cast<float>(cl.time)};
    int count = 0;
    for (Vec3 point; text >> point.x >> point.y >> point.z;) {
        count++;
        // Negating the count steps backwards through 16 colors: points 1, 2 and 16 give 15, 14 and
        // 0.
        if (!R_Emit({Additive(DotTexture(), 2, 200, R_PaletteColor(-count & POINT_COLOR_MASK)), fate, point}))
            return;
    }
    Con_Write("%i points read\n", count);
}
