// The builtins of strings.
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/progs/value_text.h"

namespace {

// Converts between strings and numbers or vectors, and cuts, joins and tests strings for the
// program. Most results are handed back as temporary strings. PF_StringJoin instead lends out this
// one buffer, which must therefore outlive the call, and the next join overwrites it.
FixedString<MAX_RESULT_TEXT> progs_join_string;

// A search that finds nothing yields npos, which is clamped to the end and gives empty text;
// substr alone would throw.
std::string_view From(std::string_view text, size_t position) {
    return text.substr(std::min(position, text.size()));
}

} // namespace

void PF_FloatToString() {
    const float value = PF_Float(0);
    // A whole number is written without a decimal point, so 3.0 becomes "3".
    if (static_cast<float>(PF_Int(0)) == value)
        return PF_ReturnTemporary(std::to_string(PF_Int(0)));

    std::string text = Com_Format("%1f", value);
    // 2.5 is first "2.500000" and loses zeros down to "2.5"; one digit always stays behind the
    // point.
    while (text.ends_with('0') && !text.ends_with(".0"))
        text.pop_back();
    PF_ReturnTemporary(text);
}

void PF_VectorToString() {
    PF_ReturnTemporary(PR_DisplayValue(ProgsType::Vector, progs_globals.parm_words[0][0]));
}

void PF_StringToFloat() {
    PF_Return(Com_DecimalReal(PF_Text(0)));
}

void PF_StringToVector() {
    std::string_view text = PF_Text(0);
    Vec3 vector;
    for (int axis = 0; axis < 3; ++axis) {
        text = From(text, text.find_first_not_of(" '"));
        vector[axis] = static_cast<float>(Com_DecimalReal(text));
        text = From(text, text.find(' '));
    }
    PF_Return(vector);
}

void PF_ScanVectorStub() {
    PF_Return(Vec3{});
}

void PF_StringKeep() {
    PF_Return(PR_KeepString(PF_Text(0)));
}

void PF_StringRelease() {
    PR_ReleaseString(PF_Parm<StringRef>(0));
    // Cleared so that the parameter does not go on referring to the released string.
    progs_globals.parm_words[0][0] = {};
}

void PF_StringLength() {
    PF_Return(PF_Text(0).size());
}

void PF_StringJoin() {
    progs_join_string = PF_JoinParms(0).view();
    PF_Return(PR_LendString(progs_join_string.c_str()));
}

// A start outside the text means its last character.
void PF_StringSlice() {
    const std::string_view text = PF_Text(0);
    // As unsigned, a start of -1 becomes a huge number and falls under the test below.
    size_t start = static_cast<unsigned>(PF_Int(1));
    if (start > text.size())
        start = text.empty() ? 0 : text.size() - 1;
    PF_ReturnTemporary(text.substr(start, static_cast<size_t>(std::max(PF_Int(2), 0))));
}

void PF_StringHasPrefix() {
    const std::string_view text = PF_Text(0);
    PF_Return(From(text, text.find_first_not_of(" \t")).starts_with(PF_Text(1)));
}

void PF_StringVertical() {
    std::string column;
    // Each character takes two places in the result, so half the limit is read.
    for (const char character : PF_Text(0).substr(0, MAX_RESULT_TEXT / 2))
        column += {character, '\n'};
    PF_ReturnTemporary(column);
}
