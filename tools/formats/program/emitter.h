// Turns the expression trees of one function into statements.
#pragma once

#include "formats/program/linker.h"

#include <optional>

namespace formats::progs {

class Emitter {
public:
    // Positions of branch statements whose target is not known yet.
    using Jumps = std::vector<int>;

    // Gives back, when it ends, the locals and temporaries taken since it began.
    class Scope {
    public:
        explicit Scope(Emitter& owner) : emitter(owner), frame_top(owner.frame_top) {}
        Scope(const Scope&) = delete;
        ~Scope() { emitter.frame_top = frame_top; }

    private:
        Emitter& emitter;
        int frame_top;
    };

    // Runs the function's body and hands the code to the linker.
    static void Compile(Linker& linker, const Node& function);

    // The emitter of the body that is running.
    static Emitter& Current();

    void Put(Op op, int a = 0, int b = 0, int c = 0);
    int Position() const { return static_cast<int>(code.size()); }

    // Returns the word that then holds the value, which may be a temporary of the current scope.
    int Evaluate(const Node& value);
    void Assign(const Node& target, const Node& value);
    Expression NewLocal(const Node& first_value);

    Jumps Jump();
    Jumps JumpWhen(const Node& condition, bool truth);
    void Aim(const Jumps& jumps, int target);
    void Land(const Jumps& jumps) { Aim(jumps, Position()); }

private:
    explicit Emitter(Linker& owner);
    ~Emitter();

    int Reserve(ValueType type);
    void Copy(ValueType type, int from, int to);
    void EvaluateInto(const Node& value, int word);
    bool Reads(const Node& value, int vector_word);
    std::array<int, 2> EvaluatePair(const Node& first, const Node& second);
    int Compute(const Node& value, std::optional<int> target);
    int Operate(Op op, const Node& value, std::optional<int> target);
    int Negate(const Node& value, std::optional<int> target);
    int Select(const Node& condition, const Node& yes, const Node& no, std::optional<int> target);
    int Compose(const Node& vector, std::optional<int> target);
    void Call(const Node& call);

    Linker& linker;
    Emitter* outer;
    std::vector<ProgramImage::Statement> code;
    int frame_top = 0;
    int frame_words = 0;
};

} // namespace formats::progs
