// One value of the game logic as text, and back.
#include "server/progs/value_text.h"

#include "core/console.h"
#include "core/text.h"

namespace {

// A field may still hold a string that the game logic has released.
std::string TextOrEmpty(const ProgsWord& value) {
    const char* text = PR_FindString(value.As<StringRef>());
    return text ? text : "";
}

std::string BadType(ProgsType type) {
    return Com_Format("bad type %i", static_cast<int>(type));
}

std::string Replaced(std::string text, char character, std::string_view replacement) {
    // The search goes on behind the replacement, which may itself contain the character. Doubling
    // the backslash in a\b finds it at 1 and continues at 3; continuing at 1 would never end.
    for (size_t at = text.find(character); at != std::string::npos; at = text.find(character, at + replacement.size()))
        text.replace(at, 1, replacement);
    return text;
}

// A backslash and an 'n' are a newline; a backslash swallows any other character.
StringRef ED_StoreString(std::string_view text) {
    std::string stored;
    for (size_t i = 0; i < text.size(); ++i) {
        // Two backslashes become one, which undoes the doubling in PR_FileValue. A backslash at
        // the very end has nothing after it and is stored as it is.
        if (text[i] == '\\' && i + 1 < text.size())
            stored += text[++i] == 'n' ? '\n' : '\\';
        else
            stored += text[i];
    }
    return PR_CopyString(stored);
}

// Numbers that are missing read as 0.
Vec3 ParseVector(std::string_view text) {
    Vec3 vector;
    for (int axis = 0; axis < 3; ++axis) {
        // Each single space ends a number, so "1  2" with two spaces reads as 1, 0, 2.
        const std::string_view number = text.substr(0, text.find(' '));
        vector[axis] = static_cast<float>(Com_DecimalReal(number));
        // Drops the number and its space. The last number has no space after it, so the count is
        // held to what is left: for "10 -4" it drops 3, then 2 rather than 3.
        text.remove_prefix(std::min(number.size() + 1, text.size()));
    }
    return vector;
}

bool ReportMissing(const char* kind, std::string_view name) {
    Con_Write("Can't find %s %s\n", kind, std::string(name).c_str());
    return false;
}

} // namespace

std::string PR_DisplayValue(ProgsType type, const ProgsWord& value) {
    switch (type) {
    case ProgsType::Void: return "void";
    case ProgsType::String: return TextOrEmpty(value);
    case ProgsType::Float: return Com_Format("%5.1f", value.As<float>());
    case ProgsType::Vector: {
        // Reads two words beyond the one given, so `value` has to be the word in its block and not
        // a copy of it.
        const auto vector = value.As<Vec3>();
        return Com_Format("'%5.1f %5.1f %5.1f'", vector.x, vector.y, vector.z);
    }
    // Divides the distance without following it, so a bad entity value still prints a number
    // instead of raising an error.
    case ProgsType::Entity: return Com_Format("entity %u", value.bits / edict_size);
    case ProgsType::Field: {
        const ProgsDef* def = ED_FieldDefAt(value.bits);
        // Printing with data() works because a NUL follows each name.
        return Com_Format(".%s", def ? def->name.data() : "?");
    }
    case ProgsType::Function:
        return Com_Format("%s()", value.bits < progs_functions.size() ? progs_functions[value.bits].name.data() : "?");
    case ProgsType::Pointer: return "pointer";
    }
    return BadType(type);
}

// Keeps more digits than the console form: 0.125 is written as 0.125000, where PR_DisplayValue
// shows 0.1.
std::string PR_FileValue(ProgsType type, const ProgsWord& value) {
    switch (type) {
    case ProgsType::Void: return "void";
    case ProgsType::String: return Replaced(TextOrEmpty(value), '\\', "\\\\");
    case ProgsType::Float: return Com_Format("%f", value.As<float>());
    case ProgsType::Vector: {
        const auto vector = value.As<Vec3>();
        return Com_Format("%f %f %f", vector.x, vector.y, vector.z);
    }
    // Follows the reference, unlike the console form, so a bad value ends in a program error.
    case ProgsType::Entity: return std::to_string(NUM_FOR_EDICT(*value.As<EntityRef>()));
    case ProgsType::Field:
        if (const ProgsDef* def = ED_FieldDefAt(value.bits))
            return Replaced(Replaced(std::string(def->name), '\n', "\\n"), '\r', "\\r");
        // Does not return, so control cannot run on into the function case.
        ED_RejectField(value.bits);
    case ProgsType::Function:
        if (value.bits >= progs_functions.size())
            PR_ProgramError("bad function value %u", value.bits);
        return std::string(progs_functions[value.bits].name);
    default: return BadType(type);
    }
}

// The caller has to make sure that the definition lies inside the block, with two more words for a
// vector, as nothing here checks it. Strings are copied to the hunk by ED_StoreString, so they
// cannot be given back one by one.
bool ED_ParseValue(ProgsWord* block, const ProgsDef& def, std::string_view text) {
    ProgsWord& value = block[def.word];
    switch (def.type) {
    case ProgsType::String: value.Set(ED_StoreString(text)); return true;
    case ProgsType::Float: value.Set(static_cast<float>(Com_DecimalReal(text))); return true;
    case ProgsType::Vector: value.Set(ParseVector(text)); return true;
    case ProgsType::Entity: value.Set(EntityRef(EDICT_NUM(Com_DecimalInt(text)))); return true;
    case ProgsType::Field:
        if (const ProgsDef* field = ED_FieldDefByName(text)) {
            // Stores the field's word offset, not its position in the table of definitions.
            value.bits = field->word;
            return true;
        }
        return ReportMissing("field", text);
    case ProgsType::Function:
        // Empty text is accepted even if no function is found, and then stores 0, none. An unknown
        // name leaves the old value in place.
        if (const FunctionRef function = ED_FunctionByName(text); function || text.empty()) {
            value.Set(function);
            return true;
        }
        return ReportMissing("function", text);
    // Void, pointer and unknown types store nothing, yet count as success.
    default: return true;
    }
}
