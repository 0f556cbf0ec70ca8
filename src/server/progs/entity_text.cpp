// Entities and globals as text: the console's listings, and writing and reading brace blocks.
#include "server/progs/entity_text.h"

#include "core/byte_reader.h"
#include "core/command.h"
#include "core/console.h"
#include "core/tokenizer.h"
#include "server/progs/value_text.h"

#include <utility>

namespace {

// A vector's components have definitions of their own, such as origin_x.
bool IsComponent(const ProgsDef& def) {
    // The length test comes first because size() is unsigned: for a one-letter name, size() - 2
    // would wrap to a huge index. The decision rests on the name alone, so a field whose
    // second-last character is an underscore is left out of listings and saves.
    return def.name.size() >= 2 && def.name[def.name.size() - 2] == '_';
}

// Visits the fields that are worth writing: those that are not zero.
template <class Visit>
void ForEachSetField(const edict& entity, Visit visit) {
    // Definition 0 is passed over. An empty table gives no visits, as 1 < 0 fails at once.
    for (size_t index = 1; index < progs_field_defs.size(); ++index) {
        const ProgsDef& def = progs_field_defs[index];
        const ProgsWord* value = entity.Words() + def.word;
        // The words are compared as bits, so a vector of 0 0 5 is visited whole for its one set
        // component, and a float of minus zero still counts as set.
        if (!IsComponent(def) && std::any_of(value, value + PR_TypeSize(def.type), [](auto w) { return w.bits != 0; }))
            visit(def, *value);
    }
}

// The token reader knows no way to hide a quotation mark.
std::string Quoted(std::string text) {
    std::replace(text.begin(), text.end(), '"', '\'');
    return '"' + text + '"';
}

// Gives one line of the form "key" "value". NextPair reads the same form back, so the savers and
// the parsers must change together.
std::string PairLine(const ProgsDef& def, const ProgsWord& value) {
    return Quoted(std::string(def.name)) + ' ' + Quoted(PR_FileValue(def.type, value)) + '\n';
}

// Nothing for the closing brace.
std::optional<std::string_view> NextInBlock(std::string_view& text) {
    // Without this flag a quoted value that is just a closing brace would end the block early.
    bool was_quoted = false;
    const std::optional<std::string_view> token = COM_NextToken(text, &was_quoted);
    Require(token.has_value(), "ED_ParseEntity: EOF without closing brace");
    return *token == "}" && !was_quoted ? std::nullopt : token;
}

// The strings are owned, not views, because AsField rewrites them.
struct Pair {
    std::string key, value;
};

// Nothing at the end of the block.
std::optional<Pair> NextPair(std::string_view& text) {
    const std::optional<std::string_view> key = NextInBlock(text);
    if (!key)
        return std::nullopt;
    // A closing brace is a proper end only where a key is due. Here a key is already waiting for
    // its value, so the same brace is an error.
    const std::optional<std::string_view> value = NextInBlock(text);
    Require(value.has_value(), "ED_ParseEntity: closing brace without data");
    return Pair{std::string(*key), std::string(*value)};
}

// Map editors write some keys their own way.
Pair AsField(Pair pair) {
    // A single number becomes the middle component of a vector: "90" turns into "0 90 0".
    if (pair.key == "angle")
        return {"angles", "0 " + pair.value + " 0"};
    if (pair.key == "light")
        return {"light_lev", pair.value};
    // Drops trailing spaces. For a key of spaces only, find_last_not_of gives npos, and npos + 1
    // wraps to 0, so the whole key is erased.
    pair.key.erase(pair.key.find_last_not_of(' ') + 1);
    return pair;
}

} // namespace

void ED_PrintEntity(const edict& entity) {
    if (entity.free) {
        Con_Write("FREE\n");
        return;
    }
    Con_Write("\nEDICT %i:\n", NUM_FOR_EDICT(entity));
    ForEachSetField(entity, [](const ProgsDef& def, const ProgsWord& value) {
        // Passing data() to %s needs a terminated name. The loader's names qualify, since they
        // point into the string block and run up to a zero byte.
        Con_Write("%-15s%s\n", def.name.data(), PR_DisplayValue(def.type, value).c_str());
    });
}

void ED_PrintEntityNumber(int number) {
    ED_PrintEntity(EDICT_NUM(number));
}

void ED_PrintAllCommand() {
    Con_Write("%i entities\n", sv_edicts.count);
    for (int number = 0; number < sv_edicts.count; ++number)
        ED_PrintEntityNumber(number);
}

void ED_PrintOneCommand() {
    const int number = Com_ParseInt(Cmd_Arg(1));
    // The number is typed by the user, so it must be checked before EDICT_NUM turns it into an
    // entity.
    if (number < 0 || number >= sv_edicts.count)
        Con_Write("Bad edict number\n");
    else
        ED_PrintEntityNumber(number);
}

EntityCounts ED_CountEntities() {
    EntityCounts counts;
    for (const edict& entity : ED_InUse()) {
        const char* model = PR_FindString(entity.fields.model);
        ++counts.in_use;
        // The lookup may give null, hence the test before the first character is read. Each
        // comparison adds 0 or 1.
        counts.with_model += model && model[0] != '\0';
        counts.solid += entity.fields.solid != Solid::Not;
        counts.stepping += entity.fields.move_type == MoveType::Step;
    }
    return counts;
}

void ED_CountCommand() {
    const EntityCounts counts = ED_CountEntities();
    // This is the number of slots, free ones included, so it can exceed the active count below.
    Con_Write("num_edicts:%3i\n", sv_edicts.count);
    Con_Write("active    :%3i\n", counts.in_use);
    Con_Write("view      :%3i\n", counts.with_model);
    Con_Write("touch     :%3i\n", counts.solid);
    Con_Write("step      :%3i\n", counts.stepping);
}

// A free entity becomes an empty block, which ED_ParseEdict turns back into a free entity.
std::string ED_SaveEdict(const edict& entity) {
    std::string block = "{\n";
    if (!entity.free)
        ForEachSetField(entity, [&](const ProgsDef& def, const ProgsWord& value) { block += PairLine(def, value); });
    return block + "}\n";
}

std::string ED_SaveGlobals() {
    std::string block = "{\n";
    for (const ProgsDef& def : progs_global_defs) {
        // Flagged globals of other types, such as vectors, are not written. Unlike fields, zero
        // values are written too, so that loading puts the zero back over whatever the global
        // holds by then.
        if (def.saved &&
            (def.type == ProgsType::String || def.type == ProgsType::Float || def.type == ProgsType::Entity))
            block += PairLine(def, PR_GlobalWords()[def.word]);
    }
    return block + "}\n";
}

void ED_ParseGlobals(std::string_view& text) {
    while (const std::optional<Pair> pair = NextPair(text)) {
        // An unknown name only costs a message and the reading goes on, while a value that cannot
        // be parsed ends in Host_Error.
        const ProgsDef* def = ED_GlobalDefByName(pair->key);
        if (!def)
            Con_Write("'%s' is not a global\n", pair->key.c_str());
        else if (def->type == ProgsType::String && pair->value.empty())
            PR_GlobalWords()[def->word] = {}; // a branch on a string that was never set must still not be taken
        else if (!ED_ParseValue(PR_GlobalWords(), *def, pair->value))
            Host_Error("ED_ParseGlobals: parse error");
    }
}

void ED_ParseEdict(std::string_view& text, edict& entity) {
    // The world keeps what its fields already hold, and the block is laid over that.
    if (!EntityRef(entity).IsWorld())
        ED_ClearFields(entity);

    bool has_pair = false, has_classname = false;
    while (std::optional<Pair> written = NextPair(text)) {
        const Pair pair = AsField(std::move(*written));
        // Set before the skips below, so a block holding nothing but underscore keys does not free
        // the entity.
        has_pair = true;
        if (pair.key.starts_with('_'))
            continue;
        // The exchange returns the old flag and sets it: the first classname sees false and is
        // stored, a second sees true and is dropped. The key is tested first, so other keys leave
        // the flag alone.
        if (pair.key == "classname" && std::exchange(has_classname, true)) {
            Con_Write("Double classname!\n");
            continue;
        }

        const ProgsDef* def = ED_FieldDefByName(pair.key);
        if (!def)
            Con_DevWrite("'%s' is not a field\n", pair.key.c_str());
        else if (!ED_ParseValue(entity.Words(), *def, pair.value))
            Host_Error("ED_ParseEdict: parse error");
    }
    if (!has_pair)
        entity.free = true;
}
