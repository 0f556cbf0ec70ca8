// Turns the expression trees of one function into statements.
#include "formats/program/emitter.h"

#include <algorithm>
#include <stdexcept>

namespace formats::progs {
namespace {

using Kind = Node::Kind;

// Runs a function's body, which calls back into the current emitter, and turns the expressions it
// hands over into statements. Compute picks a way for each kind of node and returns the word where
// the value lies, writing to a suggested target only when that is useful; EvaluateInto copies
// whatever ended up elsewhere. Locals and temporaries share one frame that grows with Reserve and
// shrinks when a Scope ends. Calls overwrite the return and parameter words, so much of the
// ordering here exists to keep values out of their way. Branches are emitted first and aimed
// later.
struct TypedOps {
    Op load, store, store_pointer, negate;
};

// Types without a case of their own, such as Pointer, are handled as one-word floats. Field has no
// NOT of its own and borrows the float one.
TypedOps OpsFor(ValueType type) {
    switch (type) {
    case ValueType::Vector: return {Op::LoadV, Op::StoreV, Op::StorePV, Op::NotV};
    case ValueType::String: return {Op::LoadS, Op::StoreS, Op::StorePS, Op::NotS};
    case ValueType::Entity: return {Op::LoadEnt, Op::StoreEnt, Op::StorePEnt, Op::NotEnt};
    case ValueType::Field: return {Op::LoadFld, Op::StoreFld, Op::StorePFld, Op::NotF};
    case ValueType::Function: return {Op::LoadFnc, Op::StoreFnc, Op::StorePFnc, Op::NotFnc};
    default: return {Op::LoadF, Op::StoreF, Op::StorePF, Op::NotF};
    }
}

// A branch tests the bits of one word, which says nothing about a vector, and too little about a string.
bool CanBranchOn(ValueType type) {
    return type != ValueType::Vector && type != ValueType::String;
}

// The innermost running emitter. Each one remembers its predecessor in `outer` and puts it back
// when destroyed, even if the body throws.
Emitter* current_emitter = nullptr;

} // namespace

Emitter::Emitter(Linker& owner) : linker(owner), outer(std::exchange(current_emitter, this)) {}

Emitter::~Emitter() {
    current_emitter = outer;
}

// Parameters are reserved before anything else, so they fill the start of the frame in order: a
// Float and a Vector take frame words 0 and 1 to 3. If the body throws, no code reaches the
// linker.
void Emitter::Compile(Linker& linker, const Node& function) {
    Emitter emitter(linker);
    std::vector<Expression> parameters;
    for (ValueType type : function.parameters)
        parameters.push_back(LocalAt(type, emitter.Reserve(type)));
    function.body(parameters);
    emitter.Put(Op::Done);
    linker.AddCode(function, emitter.code, emitter.frame_words);
}

Emitter& Emitter::Current() {
    if (!current_emitter)
        throw std::logic_error("a statement outside any function");
    return *current_emitter;
}

void Emitter::Put(Op op, int a, int b, int c) {
    code.push_back({op, a, b, c});
}

// Hands out provisional words from FIRST_FRAME_WORD up, which Linker::Link moves to their final
// place. frame_words keeps the peak: a vector released by its Scope and then a float leave
// frame_top at 1 but frame_words at 3.
int Emitter::Reserve(ValueType type) {
    const int word = FIRST_FRAME_WORD + frame_top;
    frame_top += WordCount(type);
    frame_words = std::max(frame_words, frame_top);
    return word;
}

void Emitter::Copy(ValueType type, int from, int to) {
    if (from != to)
        Put(OpsFor(type).store, from, to);
}

int Emitter::Evaluate(const Node& value) {
    return Compute(value, std::nullopt);
}

// The caller must have reserved `word` before this scope begins, or it would be given back along
// with the temporaries.
void Emitter::EvaluateInto(const Node& value, int word) {
    const Scope scope(*this);
    Copy(value.type, Compute(value, word), word);
}

// Writes the result to `target` where that saves a copy, and returns where it is.
int Emitter::Compute(const Node& value, std::optional<int> target) {
    switch (value.kind) {
    case Kind::Local: return value.number;
    case Kind::Component: return Evaluate(value[0]) + value.number;
    case Kind::FieldOf: return Operate(OpsFor(value.type).load, value, target);
    case Kind::Operation: return Operate(value.op, value, target);
    case Kind::Not: return Negate(value[0], target);
    // The temporary nodes for 1 and 0 live until the end of the full expression, so they outlast
    // the Select call that uses them.
    case Kind::And:
    case Kind::Or: return Select(value, *Float(1).node, *Float(0).node, target);
    case Kind::Choice: return Select(value[0], value[1], value[2], target);
    case Kind::Compose: return Compose(value, target);
    case Kind::Call: Call(value); return RETURN_WORD;
    default: return linker.WordOf(value);
    }
}

// Whether working out `value` may read one of a vector's words.
bool Emitter::Reads(const Node& value, int vector_word) {
    // Naming a variable emits no code, so only its word is compared: with the vector at 40, words
    // 40 to 42 count and 43 does not. A call counts as reading it, since the called function may
    // use any global.
    if (value.IsVariable()) {
        const int word = Evaluate(value);
        return word >= vector_word && word < vector_word + WordCount(ValueType::Vector);
    }
    return value.kind == Kind::Call || std::any_of(value.operands.begin(), value.operands.end(),
                                                   [&](const auto& operand) { return Reads(*operand, vector_word); });
}

// The last call's result can stay in the return words; an earlier one's has to move out of its way.
std::array<int, 2> Emitter::EvaluatePair(const Node& first, const Node& second) {
    if (!second.HasCall())
        return {Evaluate(first), Evaluate(second)};
    // The first operand is worked out after the call in the second, so it sees whatever that call
    // changed.
    if (!first.HasCall()) {
        const int called = Evaluate(second);
        return {Evaluate(first), called};
    }
    const int held = Reserve(first.type);
    EvaluateInto(first, held);
    return {held, Evaluate(second)};
}

// A one-word result may take the place of an operand. A vector is written word by word, so it must not overlap the
// float that scales it, nor lie across a temporary.
int Emitter::Operate(Op op, const Node& value, std::optional<int> target) {
    if (value.type == ValueType::Vector) {
        const bool scales = op == Op::MulFV || op == Op::MulVF;
        const Node& factor = value[op == Op::MulFV ? 0 : 1];
        // In v = v * v_x with v = (2, 3, 4), writing in place would make x 4 and then y 12 instead
        // of 6. A factor that is not a variable already lies in another word by then.
        if (!target || (scales && factor.IsVariable() && Reads(factor, *target)))
            target = Reserve(value.type);
    }
    std::array<int, 2> words;
    {
        // Ending the scope before the result is reserved lets a one-word result reuse an operand's
        // temporary: a + b * c needs one temporary, not two.
        const Scope scope(*this);
        words = EvaluatePair(value[0], value[1]);
    }
    const int result = target ? *target : Reserve(value.type);
    Put(op, words[0], words[1], result);
    return result;
}

int Emitter::Negate(const Node& value, std::optional<int> target) {
    int word;
    {
        const Scope scope(*this);
        word = Evaluate(value);
    }
    const int result = target ? *target : Reserve(ValueType::Float);
    Put(OpsFor(value.type).negate, word, 0, result);
    return result;
}

// Both branches write the same word, so it is reserved before either is emitted. The code runs:
// condition, jump to `no`, `yes`, jump to the end, `no`.
int Emitter::Select(const Node& condition, const Node& yes, const Node& no, std::optional<int> target) {
    const int result = target ? *target : Reserve(yes.type);
    const Jumps to_no = JumpWhen(condition, false);
    EvaluateInto(yes, result);
    const Jumps to_end = Jump();
    Land(to_no);
    EvaluateInto(no, result);
    Land(to_end);
    return result;
}

int Emitter::Compose(const Node& vector, std::optional<int> target) {
    // For v = (v_y, v_x, 0), writing in place would lose the old x before y is set, so the vector
    // is built in a temporary.
    const int result = target && !Reads(vector, *target) ? *target : Reserve(ValueType::Vector);
    for (const bool with_call : {true, false})
        for (int axis = 0; axis < 3; axis++)
            if (vector[axis].HasCall() == with_call)
                EvaluateInto(vector[axis], result + axis);
    return result;
}

// A call inside an operand overwrites the parameter words. So such operands go first, and wait in temporaries until
// the last of them is done.
void Emitter::Call(const Node& call) {
    // Operand 0 is the function and the rest are arguments. In h(f(), 2, g()), f's result waits in
    // a temporary while g's goes straight to word 10, as no later call can disturb it. Then the
    // temporary is copied to word 4 and 2 to word 7.
    const Scope scope(*this);
    const int count = static_cast<int>(call.operands.size());
    int last_calling = count - 1;
    while (last_calling > 0 && !call[last_calling].HasCall())
        last_calling--;

    std::vector<std::optional<int>> held(count);
    for (int i = 0; i <= last_calling; i++) {
        if (!call[i].HasCall())
            continue;
        held[i] = i > 0 && i == last_calling ? ParameterWord(i - 1) : Reserve(call[i].type);
        EvaluateInto(call[i], *held[i]);
    }
    for (int i = 1; i < count; i++) {
        if (held[i])
            Copy(call[i].type, *held[i], ParameterWord(i - 1));
        else
            EvaluateInto(call[i], ParameterWord(i - 1));
    }
    // Relies on Call0 to Call8 being consecutive in Op.
    Put(static_cast<Op>(static_cast<int>(Op::Call0) + count - 1), held[0] ? *held[0] : Evaluate(call[0]));
}

void Emitter::Assign(const Node& target, const Node& value) {
    if (target.IsVariable())
        return EvaluateInto(value, Evaluate(target));
    if (target.kind != Kind::FieldOf)
        throw std::logic_error("assignment to something that is neither a variable nor a field");

    const Scope scope(*this);
    // The value comes first, so its calls are over before the address is taken and stored through.
    const auto [entity, source] = EvaluatePair(target[0], value);
    const int pointer = Reserve(ValueType::Pointer);
    Put(Op::Address, entity, Evaluate(target[1]), pointer);
    Put(OpsFor(target.type).store_pointer, source, pointer);
}

// No Scope here: the local must live until the caller's scope ends.
Expression Emitter::NewLocal(const Node& first_value) {
    const int word = Reserve(first_value.type);
    EvaluateInto(first_value, word);
    return LocalAt(first_value.type, word);
}

Emitter::Jumps Emitter::Jump() {
    Put(Op::Goto);
    return {Position() - 1};
}

Emitter::Jumps Emitter::JumpWhen(const Node& condition, bool truth) {
    if (condition.kind == Kind::And || condition.kind == Kind::Or) {
        // For a || b jumping when false, a true `a` lands just past the test of b, and only b's
        // jump is returned. For a && b jumping when false, either side may jump, so both are
        // returned.
        const bool settling = condition.kind == Kind::Or; // the truth of the left side that settles the whole
        const Jumps early = JumpWhen(condition[0], settling);
        Jumps jumps = JumpWhen(condition[1], truth);
        if (settling == truth)
            jumps.insert(jumps.end(), early.begin(), early.end());
        else
            Land(early);
        return jumps;
    }
    if (condition.kind == Kind::Not)
        return JumpWhen(condition[0], !truth);

    const Scope scope(*this);
    // A vector or string is first reduced to a float by its NOT, so the branch must be the
    // opposite one.
    if (CanBranchOn(condition.type))
        Put(truth ? Op::If : Op::IfNot, Evaluate(condition));
    else
        Put(truth ? Op::IfNot : Op::If, Negate(condition, std::nullopt));
    return {Position() - 1};
}

// Distances count from the branch itself: one at 5 aimed at 9 gets 4. This lets the linker append
// the code anywhere. Goto keeps its distance in a; If and IfNot test a and keep it in b.
void Emitter::Aim(const Jumps& jumps, int target) {
    for (int position : jumps) {
        ProgramImage::Statement& jump = code[position];
        (jump.op == Op::Goto ? jump.a : jump.b) = target - position;
    }
}

} // namespace formats::progs
