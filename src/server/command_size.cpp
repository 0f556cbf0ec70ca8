// The sizes of the commands and temporary entities that a server sends.
#include "server/command_size.h"

#include "world/protocol.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

// Finds where server commands end, so that a long run of them can be cut between two commands.
// SV_LeadingCommands measures one command after another and keeps as many whole ones as fit its
// limit. Each command's number, and for two of them the byte after it, selects a layout of fixed
// bytes and strings, from which FirstCommandSize works out the length. The sizes have to match
// what the server writes, or the cuts after a wrong one fall inside a command.
constexpr size_t BYTE = 1, SHORT = 2, LONG = 4;
constexpr size_t POINT = 3 * SHORT, ANGLES = 3 * BYTE;
// 4 + 6 + 3 = 13 bytes; a beam below takes 2 + 12 = 14.
constexpr size_t BASELINE = 4 * BYTE + POINT + ANGLES;
constexpr size_t BEAM = SHORT + 2 * POINT;

// A payload is some bytes, then some strings, then some more bytes.
struct Layout {
    // Without the command byte, which FirstCommandSize adds.
    size_t head = 0;
    int strings = 0;
    size_t tail = 0;
};

// clang-format off
std::optional<Layout> TempEntityLayout(int type) {
    // The leading BYTE in each size is the type itself, so TE_BOLT1 takes 1 + 14 = 15 bytes after
    // the command byte.
    switch (type) {
    case TE_SPIKEHIT: case TE_SUPERSPIKEHIT: case TE_BULLETHIT: case TE_WIZARDHIT: case TE_KNIGHTHIT: case TE_HITSOUND:
    case TE_BLAST: case TE_TARBLAST: case TE_LAVABURST: case TE_TELEPORTBURST: case TE_IMPLOSIONFX: case TE_STATICFOG:
    case TE_EXPLOSIONSMALL: case TE_EXPLOSIONSMALL2: case TE_EXPLOSIONSMALL3: case TE_ALIENEXPLOSION:
        return Layout{BYTE + POINT};
    case TE_BOLT1: case TE_BOLT2: case TE_BOLT3: case TE_BEAMMODEL: case TE_LIGHTNING4:
        return Layout{BYTE + BEAM};
    case TE_LIGHTNINGX:                 return Layout{BYTE + BEAM + BYTE, 1};
    case TE_COLORBLAST:                 return Layout{BYTE + POINT + 2 * BYTE};
    case TE_SNOW: case TE_RAIN:         return Layout{BYTE + 2 * POINT + SHORT};
    case TE_RAILSPIRAL: case TE_TRAILS: return Layout{BYTE + 3 * POINT};
    case TE_PARTICLEBLAST:              return Layout{BYTE + 3 * POINT + 2 * BYTE};
    case TE_CUSTOMFX:                   return Layout{BYTE + 3 * POINT + 6 * BYTE};
    case TE_STATICFX:                   return Layout{2 * BYTE + 2 * POINT + 5 * BYTE};
    default:                            return std::nullopt;
    }
}

// The payloads of two commands depend on their first byte.
std::optional<Layout> CommandLayout(int command, uint8_t first) {
    constexpr unsigned SOUND_OPTIONS = SOUND_HAS_VOLUME | SOUND_HAS_ATTENUATION;
    switch (command) {
    case svc_nop: case svc_disconnect: case svc_killedmonster: case svc_foundsecret: case svc_intermission:
    case svc_sellscreen:
        return Layout{};
    case svc_print: case svc_stufftext: case svc_centerprint: case svc_finale: case svc_cutscene: case svc_hidelmp:
    case svc_skybox: case svc_rexec:
        return Layout{0, 1};
    case svc_setpause: case svc_signonnum: case svc_changefov: return Layout{BYTE};
    case svc_updatecolors: case svc_cdtrack:  return Layout{2 * BYTE};
    case svc_setview: case svc_stopsound:     return Layout{SHORT};
    case svc_version: case svc_time:          return Layout{LONG};
    case svc_lightstyle: case svc_updatename: return Layout{BYTE, 1};
    case svc_updatestat:       return Layout{BYTE + LONG};
    case svc_updatefrags:      return Layout{BYTE + SHORT};
    case svc_setangle:         return Layout{ANGLES};
    case svc_particle:         return Layout{POINT + 5 * BYTE};
    case svc_damage:           return Layout{2 * BYTE + POINT};
    case svc_spawnstatic:      return Layout{BASELINE};
    case svc_spawnstatic2:     return Layout{BASELINE + BYTE};
    case svc_spawnbaseline:    return Layout{SHORT + BASELINE};
    case svc_spawnstaticsound: return Layout{POINT + 3 * BYTE};
    case svc_showlmp:          return Layout{0, 2, 2 * SHORT};
    case svc_showlmp2:         return Layout{BYTE, 2, 2 * SHORT};
    case svc_showlmp3:         return Layout{BYTE, 2, 2 * SHORT + BYTE + 3 * SHORT};
    case svc_movelmp:          return Layout{0, 1, BYTE + 2 * SHORT};
    case svc_updatelmp:        return Layout{0, 2};
    // Each option flag that is set adds one byte: 10 bytes with neither, 12 with both.
    case svc_sound:            return Layout{BYTE + std::popcount(first & SOUND_OPTIONS) + SHORT + BYTE + POINT};
    case svc_temp_entity:      return TempEntityLayout(first);
    default:                   return std::nullopt;
    }
}
// clang-format on

size_t FirstCommandSize(ByteSpan commands) {
    // The layout may need a second byte, so a command byte that stands alone is taken as the whole
    // rest.
    const std::optional<Layout> layout = commands.size() > 1 ? CommandLayout(commands[0], commands[1]) : std::nullopt;
    // The end of an unknown command can't be found, so everything that remains counts as part of
    // it.
    if (!layout)
        return commands.size();
    size_t size = BYTE + layout->head;
    for (int i = 0; i < layout->strings; i++)
        size = std::min(AsText(commands).find('\0', size), commands.size()) + 1;
    return std::min(size + layout->tail, commands.size());
}

} // namespace

ByteSpan SV_LeadingCommands(ByteSpan commands, int limit) {
    if (std::ssize(commands) <= limit)
        return commands;
    // The first command is taken even when it alone exceeds the limit, so the result is not empty.
    ByteSpan leading = commands.first(FirstCommandSize(commands));
    while (leading.size() < commands.size()) {
        const ByteSpan longer = commands.first(leading.size() + FirstCommandSize(commands.subspan(leading.size())));
        // With commands of 400, 500 and 300 bytes and a limit of 1000, the first two are returned,
        // 900 bytes.
        if (std::ssize(longer) > limit)
            break;
        leading = longer;
    }
    return leading;
}
