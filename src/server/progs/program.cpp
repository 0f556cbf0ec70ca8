// Finding the program's definitions and functions.
#include "server/progs/program.h"

#include <algorithm>

namespace {

// Searches one of the program's tables from the front, comparing the member it is given, so the
// first of several equal records wins. The pointer leads into the vector and is good only until
// the table changes or PR_UnloadProgs clears it.
template <class Record, class Key>
const Record* FindBy(const std::vector<Record>& table, Key Record::*member, Key key) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const Record& r) { return r.*member == key; });
    return found == table.end() ? nullptr : &*found;
}

} // namespace

const ProgsDef* ED_GlobalDefAt(uint32_t word) {
    return FindBy(progs_global_defs, &ProgsDef::word, word);
}

const ProgsDef* ED_FieldDefAt(uint32_t word) {
    return FindBy(progs_field_defs, &ProgsDef::word, word);
}

const ProgsDef* ED_GlobalDefByName(std::string_view name) {
    return FindBy(progs_global_defs, &ProgsDef::name, name);
}

const ProgsDef* ED_FieldDefByName(std::string_view name) {
    return FindBy(progs_field_defs, &ProgsDef::name, name);
}

FunctionRef ED_FunctionByName(std::string_view name) {
    const ProgsFunction* function = FindBy(progs_functions, &ProgsFunction::name, name);
    // The index is the distance from the first record, so a match in the third gives 2. Record 0
    // cannot be told from no match.
    return {function ? static_cast<uint32_t>(function - progs_functions.data()) : 0};
}

void ED_RejectField(uint32_t field) {
    PR_ProgramError("bad field value %u", field);
}
