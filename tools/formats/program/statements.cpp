// The statements of game logic.
#include "formats/program/statements.h"

#include "formats/program/emitter.h"

namespace formats::progs {
namespace {

// The scope closes when the block returns, and also when it throws, so variables made inside end
// with the block.
void RunBlock(const Block& block) {
    const Emitter::Scope scope(Emitter::Current());
    block();
}

} // namespace

void detail::EmitAssignment(const Expression& target, const Expression& value) {
    Emitter::Current().Assign(*target.node, *value.node);
}

void detail::EmitCall(const Expression& call) {
    Discard(call);
}

void detail::EmitReturn(const Expression& value) {
    Emit(Op::Return, value);
}

Expression detail::EmitLocal(const Expression& value) {
    return Emitter::Current().NewLocal(*value.node);
}

void Discard(const Expression& call) {
    // The block of its own lets the temporaries for the arguments and the unwanted result end with
    // this statement.
    RunBlock([&] { Emitter::Current().Evaluate(*call.node); });
}

void Return() {
    Emit(Op::Return);
}

void ReturnIf(const Condition& condition) {
    If(condition, [] { Return(); });
}

// Makes the branch just emitted jump past the chain, and its failed condition come here.
void IfChain::LeaveBranch() {
    Emitter& emitter = Emitter::Current();
    // This jump has to be emitted before the skips land, so that a failed condition arrives behind
    // it and not on it.
    exits.push_back(emitter.Jump().front());
    emitter.Land(skips);
}

// Leaves the chain complete, since nothing says whether more of it follows.
void IfChain::AddBranch(const Condition& condition, const Block& block) {
    Emitter& emitter = Emitter::Current();
    skips = emitter.JumpWhen(*condition.node, false);
    RunBlock(block);
    // The landing is provisional. With a one-statement test and block, the test is statement 0,
    // the block is 1, and the skip lands on 2. A following Else puts its jump at 2 and lands the
    // skip again on 3.
    emitter.Land(skips);
    emitter.Land(exits);
}

IfChain& IfChain::ElseIf(const Condition& condition, const Block& block) {
    LeaveBranch();
    AddBranch(condition, block);
    return *this;
}

void IfChain::Else(const Block& block) {
    LeaveBranch();
    RunBlock(block);
    // Only the exits are left to land, as LeaveBranch has already sent the last failed condition
    // to the start of this block.
    Emitter::Current().Land(exits);
}

IfChain If(const Condition& condition, const Block& block) {
    IfChain chain;
    chain.AddBranch(condition, block);
    return chain;
}

// The test stands below the block, so a turn takes one branch.
void While(const Condition& condition, const Block& block) {
    Emitter& emitter = Emitter::Current();
    // The first turn goes through the test too, so a condition that is false from the start skips
    // the block. With three statements in the block, this jump is statement 0, the block is 1 to
    // 3, and the test at 4 jumps back to 1.
    const Emitter::Jumps to_test = emitter.Jump();
    const int top = emitter.Position();
    RunBlock(block);
    emitter.Land(to_test);
    emitter.Aim(emitter.JumpWhen(*condition.node, true), top);
}

void For(const Float& first, const Float& end, const std::function<void(Float)>& block) {
    // The outer block ends the counter's life with the loop. The test is run before each turn, so
    // an `end` that the block changes takes effect at once.
    RunBlock([&] {
        const Float counter = Local(first);
        While(counter < end, [&] {
            block(counter);
            counter += 1;
        });
    });
}

void State(const Float& frame, const Callback& think) {
    Emit(Op::State, frame, think);
}

void Emit(Op op, const Operand& a, const Operand& b, const Operand& c) {
    Emitter& emitter = Emitter::Current();
    const Emitter::Scope scope(emitter);
    const auto word = [&](const Operand& operand) {
        return operand.value.node ? emitter.Evaluate(*operand.value.node) : operand.number;
    };
    // Braces fix the order of evaluation as a, b, c, which the arguments of a plain call would
    // not. Code that computes an operand thus stands before the statement that uses it.
    const std::array words{word(a), word(b), word(c)};
    emitter.Put(op, words[0], words[1], words[2]);
}

} // namespace formats::progs
