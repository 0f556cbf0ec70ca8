// The parameters and results of builtins that take more than a word to handle.
#include "server/progs/builtins/call.h"

#include "server/server.h"

namespace {

FixedString<MAX_RESULT_TEXT> progs_temp_string;

} // namespace

FixedString<MAX_JOINED_TEXT> PF_JoinParms(size_t first) {
    std::array<char, MAX_JOINED_TEXT> text;
    size_t length = 0;
    for (size_t index = first; index < static_cast<size_t>(progs_argc); ++index)
        length += PF_Text(index).copy(text.data() + length, text.size() - length);
    return std::string_view(text.data(), length);
}

ClientSlot* PF_FindClient(const edict& entity) {
    const int number = NUM_FOR_EDICT(entity);
    return number >= 1 && number <= sv_persist.max_clients ? &sv_persist.clients[number - 1] : nullptr;
}

ClientSlot& PF_RequireClient(const edict& entity, const char* error) {
    ClientSlot* slot = PF_FindClient(entity);
    if (!slot)
        PR_ProgramError("%s", error);
    return *slot;
}

void PF_ReturnTemporary(std::string_view text) {
    progs_temp_string = FixedString<MAX_RESULT_TEXT>(text); // by way of a copy: the text may lie in the buffer
    PF_Return(PR_LendString(progs_temp_string.c_str()));
}
