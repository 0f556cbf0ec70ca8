// Builds a game-logic program from C++.
#include "formats/program/program.h"

#include "formats/program/emitter.h"

namespace formats::progs {
namespace {

// Compiling a body can name functions not met before, and the linker queues those, so the loop
// goes on until none is left.
void CompilePending(Linker& linker) {
    while (const Node* function = linker.TakePendingFunction())
        Emitter::Compile(linker, *function);
}

} // namespace

Program::Program(SystemSet set) : linker(std::make_unique<Linker>(set)) {
    // The system's globals and fields must be declared before any body is compiled, or names met
    // there could take the first words.
    DeclareSystem(*linker, set);
    CompilePending(*linker);
}

// The header only declares Linker, so members that may destroy the unique_ptr are defined here,
// where the type is complete.
Program::Program(Program&&) noexcept = default;
Program::~Program() = default;

void Program::Add(const Expression& named) {
    // The index is dropped, because looking a name up is what adds it.
    IndexOf(named);
}

void Program::PlaceField(const FieldValue& field, int word) {
    linker->PlaceField(*field.node, word);
}

void Program::SetFirstValue(const Expression& global, const Expression& constant) {
    linker->SetFirstValue(*global.node, *constant.node);
    // The constant may be a function that nothing else has used, so its code is made now.
    CompilePending(*linker);
}

int Program::IndexOf(const Expression& named) {
    const Node& node = *named.node;
    if (node.kind == Node::Kind::Field)
        return linker->FieldWord(node);
    if (node.kind != Node::Kind::Function)
        return linker->WordOf(node);
    const int index = linker->FunctionIndex(node);
    CompilePending(*linker);
    return index;
}

ProgramImage Program::Link() const {
    return linker->Link();
}

} // namespace formats::progs
