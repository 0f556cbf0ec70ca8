// How a builtin reads its parameters and leaves its result.
#pragma once

#include "core/text.h"
#include "server/progs/interpreter.h"

struct ClientSlot;

template <class T>
T PF_Parm(size_t index) {
    return progs_globals.parm_words[index][0].As<T>();
}

inline float PF_Float(size_t index) {
    return PF_Parm<float>(index);
}
inline int PF_Int(size_t index) {
    return Com_TruncateToInt(PF_Float(index));
}
inline Vec3 PF_Vector(size_t index) {
    return PF_Parm<Vec3>(index);
}
inline edict& PF_Entity(size_t index) {
    return *PF_Parm<EntityRef>(index);
}

// A NUL follows the text.
inline std::string_view PF_Text(size_t index) {
    return PF_Parm<StringRef>(index).view();
}

constexpr size_t MAX_JOINED_TEXT = 255;

// The string parameters from `first` on, one after another.
FixedString<MAX_JOINED_TEXT> PF_JoinParms(size_t first);

// The slot that plays an entity. For any other entity the first gives null, and the second that program error.
ClientSlot* PF_FindClient(const edict& entity);
ClientSlot& PF_RequireClient(const edict& entity, const char* error);

// A number or a truth becomes a float.
template <class Number>
requires std::is_arithmetic_v<Number>
void PF_Return(Number number) {
    progs_globals.return_value[0].Set(static_cast<float>(number));
}
inline void PF_Return(Vec3 vector) {
    progs_globals.return_value[0].Set(vector);
}
inline void PF_Return(EntityRef entity) {
    progs_globals.return_value[0].Set(entity);
}
inline void PF_Return(StringRef string) {
    progs_globals.return_value[0].Set(string);
}

constexpr size_t MAX_RESULT_TEXT = 127;

// Returns a text in the buffer that most builtins share: the next of them overwrites it.
void PF_ReturnTemporary(std::string_view text);
