// Baselines, player state and entity updates.
#include "server/snapshot.h"

#include "core/args.h"
#include "core/console.h"
#include "resources/model.h"
#include "server/level.h"
#include "server/player_move.h"
#include "server/progs/progs.h"
#include "server/server.h"

#include <bit>

namespace {

// Encodes what a client needs to draw the level: baselines and static entities go into the sign-on
// buffer, and player state and entity updates into the message of a frame. SV_BuildBaselines
// stores each baseline on its entity as well as sending it, because updates carry only the
// differences from it. SV_WriteEntityUpdates picks the entities by the leaves visible around the
// player's eye. The order of the writes is the format, so it cannot be changed without changing
// the reader.
constexpr int MAX_UPDATE_SIZE = 18;
constexpr int NEARLY_FULL = 8; // bytes left
constexpr float ORIGIN_TOLERANCE = 0.1f;
constexpr float EYE_RADIUS = 8; // the view bobs, so the leaves just beside the eye count too
constexpr int ITEMS2_SHIFT = 23, SERVER_FLAGS_SHIFT = 28;

// One bit for every leaf number that an entity can hold; the world's leaves use the start of it.
std::array<uint8_t, (UINT16_MAX + 1) / 8> sv_visible_leaves;

void PutByte(sizebuf& out, float value) {
    SZ_PutByte(out, Com_TruncateToInt(value));
}

// Origin and angle alternate by axis, as they do in WriteEntityUpdate.
void WriteLook(sizebuf& out, const EntityState& look) {
    for (const int value : {look.model_index, look.frame, look.colormap, look.skin})
        SZ_PutByte(out, value);
    for (int axis = 0; axis < 3; axis++) {
        SZ_PutCoord(out, look.origin[axis]);
        SZ_PutAngle(out, look.angles[axis]);
    }
}

// The colormap comes from the caller because baselines don't use the entity's own: a player gets
// its slot's entity number and anything else 0.
EntityState LookOf(const EdictFields& fields, int model_index, int colormap) {
    return {.origin = fields.origin,
            .angles = fields.angles,
            .model_index = model_index,
            .frame = Com_TruncateToInt(fields.frame),
            .colormap = colormap,
            .skin = Com_TruncateToInt(fields.skin)};
}

void WriteDamage(EdictFields& fields, sizebuf& out) {
    // Either amount alone is enough to send both, so a hit taken wholly by armor still reaches the
    // client.
    if (fields.damage_taken == 0 && fields.damage_saved == 0)
        return;
    SZ_PutByte(out, svc_damage);
    PutByte(out, fields.damage_saved);
    PutByte(out, fields.damage_taken);
    SZ_PutPoint(out, fields.damage_inflictor->fields.Center());
    // Cleared once written, so that one hit is reported once. Writing the state a second time in
    // the same frame would therefore leave it out.
    fields.damage_taken = fields.damage_saved = 0;
}

void WriteForcedAngles(EdictFields& fields, sizebuf& out) {
    if (fields.fix_angle == 0)
        return;
    SZ_PutByte(out, svc_setangle);
    for (int axis = 0; axis < 3; axis++)
        SZ_PutAngle(out, fields.angles[axis]);
    fields.fix_angle = 0;
}

int BitIf(bool condition, int bit) {
    return condition ? bit : 0;
}

int PlayerStateBits(const EdictFields& fields) {
    // Items and weapon are marked in every message, and WriteClientData writes both without a
    // test.
    int bits = STATE_ITEMS | STATE_WEAPON;
    bits |= BitIf(fields.view_offset.z != DEFAULT_VIEW_HEIGHT, STATE_VIEW_HEIGHT);
    bits |= BitIf(fields.ideal_pitch != 0, STATE_IDEAL_PITCH);
    bits |= BitIf(fields.flags.Has(FLAG_ON_GROUND), STATE_ON_GROUND);
    bits |= BitIf(fields.water_level >= SWIMMING_WATER_LEVEL, STATE_IN_WATER);
    bits |= BitIf(fields.weapon_frame != 0, STATE_WEAPON_FRAME);
    bits |= BitIf(fields.armor != 0, STATE_ARMOR);
    for (int axis = 0; axis < 3; axis++) {
        // The bits for the three axes follow one another, so WriteClientData has to shift by the
        // same axis to find them.
        bits |= BitIf(fields.punch_angle[axis] != 0, STATE_PUNCH << axis);
        bits |= BitIf(fields.velocity[axis] != 0, STATE_VELOCITY << axis);
    }
    return bits;
}

// The bits above the ordinary items come from one of two places. An items2 of 1 lands on bit 23;
// without that field, server flags of 3 land on bits 28 and 29.
int ItemBits(const edict& player) {
    const int more = ED_HasExtraField(ExtraField::Items2)
                         ? Com_TruncateToInt(ED_GetExtra(player, ExtraField::Items2)) << ITEMS2_SHIFT
                         : Com_TruncateToInt(progs_globals.server_flags) << SERVER_FLAGS_SHIFT;
    return player.fields.items.Bits() | more;
}

// The expansions have weapons beyond the low byte, and so send the number of the bit.
int ActiveWeaponByte(const EdictFields& fields) {
    const int weapon = Com_TruncateToInt(fields.weapon);
    // Zero has to be passed through, as countr_zero would give 32 for it. A weapon of 4096 is sent
    // as 12, which fits a byte where the bit itself would not.
    return com_standard_game || weapon == 0 ? weapon : std::countr_zero(static_cast<unsigned>(weapon));
}

void WriteClientData(const edict& player, sizebuf& out) {
    const EdictFields& fields = player.fields;
    const int bits = PlayerStateBits(fields);
    const auto put_if = [&](int bit, float value) {
        if (bits & bit)
            PutByte(out, value);
    };

    SZ_PutByte(out, svc_clientdata);
    SZ_PutShort(out, bits);
    put_if(STATE_VIEW_HEIGHT, fields.view_offset.z);
    put_if(STATE_IDEAL_PITCH, fields.ideal_pitch);
    for (int axis = 0; axis < 3; axis++) {
        put_if(STATE_PUNCH << axis, fields.punch_angle[axis]);
        // A velocity smaller than one unit has its bit set but is cut to a byte of 0.
        put_if(STATE_VELOCITY << axis, fields.velocity[axis] / VELOCITY_UNIT);
    }
    SZ_PutLong(out, ItemBits(player));
    put_if(STATE_WEAPON_FRAME, fields.weapon_frame);
    put_if(STATE_ARMOR, fields.armor);
    SZ_PutByte(out, SV_ModelIndex(fields.weapon_model.view()));
    SZ_PutShort(out, Com_TruncateToInt(fields.health));
    for (const float ammo :
         {fields.current_ammo, fields.ammo_shells, fields.ammo_nails, fields.ammo_rockets, fields.ammo_cells})
        PutByte(out, ammo);
    SZ_PutByte(out, ActiveWeaponByte(fields));
}

// Adds to `set` the leaves seen from every open leaf near the point. It recurses only where a
// plane passes close by, and otherwise walks down one side.
void SV_MergeLeafVisibility(Vec3 point, const BspCell* cell, std::span<uint8_t> set) {
    while (!cell->IsLeaf()) {
        const BspNode& node = cell->AsNode();
        const float distance = node.plane->DistanceTo(point);
        // Close to a plane both sides count: at a distance of 3 the front is done by recursion,
        // and the loop goes on to the back. At 20 only the front is taken, at -20 only the back.
        if (std::abs(distance) <= EYE_RADIUS)
            SV_MergeLeafVisibility(point, node.children[0], set);
        cell = node.children[distance > EYE_RADIUS ? 0 : 1];
    }
    // A solid leaf sees nothing, but the eye's margin may well reach into one beside a wall.
    if (cell->contents == CONTENTS_SOLID)
        return;
    const ByteSpan row = Mod_LeafVisibility(cell->AsLeaf(), *sv_state.world_model);
    for (size_t i = 0; i < std::min(row.size(), set.size()); i++)
        set[i] |= row[i];
}

// The result views the shared buffer, so it holds only until the next call and has to be used up
// before another player's eye is looked from.
ByteSpan SV_VisibilityAround(Vec3 point) {
    const BrushData& world = sv_state.world_model->brush;
    // Rounds up to whole bytes: 9 leaves take 2. Only that much is cleared and filled, which keeps
    // the cost to the size of the level.
    const size_t sv_visible_bytes = (world.leaves.size() + 7) / 8;
    const std::span<uint8_t> set = std::span(sv_visible_leaves).first(sv_visible_bytes);
    std::fill(set.begin(), set.end(), 0);
    SV_MergeLeafVisibility(point, world.root, set);
    return sv_visible_leaves;
}

bool IsVisible(const edict& entity, ByteSpan visible_leaves) {
    const auto first = entity.leaf_numbers.begin();
    // Leaf numbers past 32767 are stored as negative values, and the cast brings them back: -1
    // becomes 65535, the last bit of the buffer.
    const auto is_seen = [&](int16_t leaf) { return Mod_RowHasBit(visible_leaves, static_cast<uint16_t>(leaf)); };
    // An entity that touches no leaves is never seen, since there is nothing to test.
    return std::any_of(first, first + entity.leaf_count, is_seen) && entity.fields.model_index != 0 &&
           !entity.fields.model.empty();
}

// Compares with the baseline, not with the last frame sent. A lost frame thus needs no repair, but
// an entity that has left its baseline is sent in full difference each time.
int UpdateBits(const edict& entity, int number) {
    const EdictFields& fields = entity.fields;
    const EntityState& baseline = entity.baseline;
    const auto differs = [](float value, int base) { return value != static_cast<float>(base); };

    int bits = BitIf(fields.move_type == MoveType::Step, UPDATE_NO_LERP);
    for (int axis = 0; axis < 3; axis++) {
        bits |=
            BitIf(std::abs(fields.origin[axis] - baseline.origin[axis]) > ORIGIN_TOLERANCE, UPDATE_ORIGIN_BITS[axis]);
        bits |= BitIf(fields.angles[axis] != baseline.angles[axis], UPDATE_ANGLE_BITS[axis]);
    }
    bits |= BitIf(differs(fields.model_index, baseline.model_index), UPDATE_MODEL);
    bits |= BitIf(differs(fields.frame, baseline.frame), UPDATE_FRAME);
    bits |= BitIf(differs(fields.colormap, baseline.colormap), UPDATE_COLORMAP);
    bits |= BitIf(differs(fields.skin, baseline.skin), UPDATE_SKIN);
    bits |= BitIf(differs(fields.effects.value, baseline.effects), UPDATE_EFFECTS);
    bits |= BitIf(number > UINT8_MAX, UPDATE_LONG_NUMBER);
    // Has to be decided last, when all bits that could lie beyond the low byte are known.
    return bits | BitIf(bits > UINT8_MAX, UPDATE_SECOND_BYTE);
}

void WriteEntityUpdate(const edict& entity, int number, sizebuf& out) {
    const EdictFields& fields = entity.fields;
    const int bits = UpdateBits(entity, number);
    const auto put_if = [&](int bit, float value) {
        if (bits & bit)
            PutByte(out, value);
    };

    // The number follows the flag bytes, since its own length depends on a flag. An entity that
    // equals its baseline still gets this much, which tells the client that it is there.
    SZ_PutByte(out, bits | UPDATE_MARKER);
    if (bits & UPDATE_SECOND_BYTE)
        SZ_PutByte(out, bits >> 8);
    if (bits & UPDATE_LONG_NUMBER)
        SZ_PutShort(out, number);
    else
        SZ_PutByte(out, number);
    put_if(UPDATE_MODEL, fields.model_index);
    put_if(UPDATE_FRAME, fields.frame);
    put_if(UPDATE_COLORMAP, fields.colormap);
    put_if(UPDATE_SKIN, fields.skin);
    put_if(UPDATE_EFFECTS, fields.effects.value);
    for (int axis = 0; axis < 3; axis++) {
        if (bits & UPDATE_ORIGIN_BITS[axis])
            SZ_PutCoord(out, fields.origin[axis]);
        if (bits & UPDATE_ANGLE_BITS[axis])
            SZ_PutAngle(out, fields.angles[axis]);
    }
}

// Things whose absence from a crowded frame matters little. The models are matched by prefix, so
// "progs/gib1.mdl" counts.
bool IsDebris(const EdictFields& fields) {
    const std::string_view model = fields.model.view();
    return !model.empty() &&
           (fields.classname == "spike" || model.starts_with("progs/zom") || model.starts_with("progs/gib"));
}

} // namespace

void SV_BuildBaselines() {
    for (edict& entity : ED_InUse()) {
        const EdictFields& fields = entity.fields;
        const int number = NUM_FOR_EDICT(entity);
        // Player entities get a baseline even while they have no model, because a client may take
        // the slot later. The world, number 0, passes as well.
        if (number > sv_persist.max_clients && fields.model_index == 0)
            continue;

        const bool is_player = number > 0 && number <= sv_persist.max_clients;
        const int model_index = SV_ModelIndex(is_player ? "progs/player.mdl" : fields.model.view());
        // Kept on the entity so that UpdateBits compares with the very values that the clients
        // were sent.
        entity.baseline = LookOf(fields, model_index, is_player ? number : 0);
        SZ_PutByte(sv_state.signon, svc_spawnbaseline);
        SZ_PutShort(sv_state.signon, number);
        WriteLook(sv_state.signon, entity.baseline);
    }
}

void SV_WriteStaticEntity(const edict& entity, int model_index, std::optional<int> alpha) {
    // The message type tells the reader whether an alpha byte follows the look, so the two tests
    // of `alpha` must agree.
    SZ_PutByte(sv_state.signon, alpha ? svc_spawnstatic2 : svc_spawnstatic);
    WriteLook(sv_state.signon, LookOf(entity.fields, model_index, Com_TruncateToInt(entity.fields.colormap)));
    if (alpha)
        SZ_PutByte(sv_state.signon, *alpha);
}

// The player is changed by this: pending damage and forced angles are cleared as they are written,
// so call it only when `out` is going to be sent.
void SV_WritePlayerState(edict& player, sizebuf& out) {
    WriteDamage(player.fields, out);
    SV_ComputeIdealPitch(player);
    WriteForcedAngles(player.fields, out);
    WriteClientData(player, out);
}

void SV_WriteEntityUpdates(const edict& player, sizebuf& out) {
    const ByteSpan visible_leaves = SV_VisibilityAround(player.fields.origin + player.fields.view_offset);
    // Entities go out in order of number, so when room is short the players, who have the lowest
    // numbers, come first.
    for (int number = 1; number < sv_edicts.count; number++) {
        const edict& entity = sv_edicts[number];
        // The player's own entity is sent whatever the leaves or its model say.
        if (&entity != &player && !IsVisible(entity, visible_leaves))
            continue;
        // The longest update has two flag bytes, two for the number and five for model, frame,
        // colormap, skin and effects, which makes 9. The other 9 are for three pairs of origin and
        // angle.
        if (out.Room() >= MAX_UPDATE_SIZE) {
            WriteEntityUpdate(entity, number, out);
            continue;
        }

        Con_Write("packet overflow\n");
        // Room never grows back within the loop, so nothing more is written once this point is
        // reached. Debris only lets the walk go on to the next entity; anything else ends it.
        if (IsDebris(entity.fields))
            continue;
        if (out.Room() < NEARLY_FULL)
            Con_Write("packet overflow..heavy level\n");
        return;
    }
}
