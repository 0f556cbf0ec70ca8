// The expression tree behind the typed values.
#pragma once

#include "formats/program/values.h"

namespace formats::progs {

struct Node : std::enable_shared_from_this<Node> {
    enum class Kind {
        Constant,       // `constant` (a float in x), or `name` as a string's text
        Field,          // the field `name`, plus `number` words for a component
        Function,       // the function `name`, with `parameters` and `body` where this node defines it
        Builtin,        // slot `number`
        FunctionNumber, // the index of operand 0, as a float
        Global,         // the global `name`
        Local,          // the word `number`
        Component,      // axis `number` of operand 0
        FieldOf,        // entity, field
        Compose,        // x, y, z
        Operation,      // `op` of two operands
        Not,
        And,
        Or,
        Choice, // condition, yes, no
        Call,   // function, arguments
    };

    Kind kind = Kind::Constant;
    ValueType type = ValueType::Void;
    std::vector<std::shared_ptr<const Node>> operands;
    Op op = Op::Done;
    int number = 0;
    Vec3 constant;
    std::string name;
    std::vector<ValueType> parameters;
    FunctionBody body;

    const Node& operator[](size_t index) const { return *operands[index]; }

    bool IsConstant() const { return kind < Kind::Global; }
    bool IsVariable() const;
    bool HasCall() const;
};

// A parameter or a local variable at `word`.
Expression LocalAt(ValueType type, int word);

} // namespace formats::progs
