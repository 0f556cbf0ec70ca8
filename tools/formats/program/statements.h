// The statements of game logic beside assignments and calls. Each adds to the function whose body is running.
#pragma once

#include "formats/program/values.h"

namespace formats::progs {

using Block = std::function<void()>;

// A new variable, which lasts to the end of the enclosing block: `const Float range = Local(VectorLength(offset));`.
template <typename T>
auto Local(const T& first_value) {
    return decltype(Typed(first_value))(detail::EmitLocal(Typed(first_value)));
}

// Makes a call whose result is not wanted.
void Discard(const Expression& call);

void Return();

template <typename T>
void Return(const T& result) {
    detail::EmitReturn(Typed(result));
}

void ReturnIf(const Condition& condition);

// What `If` returns, to go on with at once: `If(a, [&] {...}).ElseIf(b, [&] {...}).Else([&] {...});`.
class IfChain {
public:
    IfChain& ElseIf(const Condition& condition, const Block& block);
    void Else(const Block& block);

private:
    friend IfChain If(const Condition& condition, const Block& block);

    void LeaveBranch();
    void AddBranch(const Condition& condition, const Block& block);

    std::vector<int> skips; // jumps taken when the last condition fails
    std::vector<int> exits; // jumps from the ends of the earlier branches
};

IfChain If(const Condition& condition, const Block& block);
void While(const Condition& condition, const Block& block);

// Counts from `first` up to, and without, `end`.
void For(const Float& first, const Float& end, const std::function<void(Float)>& block);

// Shows `frame` on `self_entity` and has it run `think` a tenth of a second later.
void State(const Float& frame, const Callback& think);

// An operand of a raw statement: a number that is written as it is, or the word that holds a variable or a constant.
struct Operand {
    Operand(int literal = 0) : number(literal) {}
    Operand(const Expression& held) : value(held) {}

    int number = 0;
    Expression value;
};

// Any statement, unchecked: `Emit(Op::AddF, a, Float(2), sum)`, `Emit(Op::Goto, -1)`, `Emit(Op{66})`.
void Emit(Op op, const Operand& a = {}, const Operand& b = {}, const Operand& c = {});

} // namespace formats::progs
