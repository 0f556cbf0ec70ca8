// Makes the expression trees of game logic.
#include "formats/program/values.h"

#include "formats/program/node.h"

#include <algorithm>

namespace formats::progs {
namespace {

using Kind = Node::Kind;

// Operands are shared and not copied, so one node can be part of several trees. The result can
// still be changed here, but must be left alone once an Expression holds it.
std::shared_ptr<Node> NewNode(Kind kind, ValueType type, const std::vector<Expression>& operands = {}) {
    const auto node = std::make_shared<Node>();
    node->kind = kind;
    node->type = type;
    for (const Expression& operand : operands)
        node->operands.push_back(operand.node);
    return node;
}

std::shared_ptr<Node> NewNamed(Kind kind, ValueType type, std::string_view name) {
    const auto node = NewNode(kind, type);
    // The node keeps its own copy of the name, so the caller's text need not outlive the call.
    node->name = name;
    return node;
}

std::shared_ptr<Node> NewNumbered(Kind kind, ValueType type, int number, const std::vector<Expression>& operands = {}) {
    const auto node = NewNode(kind, type, operands);
    node->number = number;
    return node;
}

// The result type is the caller's choice because it does not follow from the operands: MulV takes
// two vectors and gives a Float, and a comparison of strings gives a Float as well.
template <typename Result = Float>
Result Operation(Op op, const Expression& a, const Expression& b) {
    const auto node = NewNode(Kind::Operation, Result::TYPE, {a, b});
    node->op = op;
    return Result(Expression{node});
}

Float Logical(Kind kind, const std::vector<Expression>& operands) {
    return Float(Expression{NewNode(kind, ValueType::Float, operands)});
}

} // namespace

// A component counts when what it is taken from does: the y of a global vector is a variable,
// while the y of a call's result is not. A field of an entity is not one either, as it has no
// fixed word of its own.
bool Node::IsVariable() const {
    return kind == Kind::Global || kind == Kind::Local || (kind == Kind::Component && operands[0]->IsVariable());
}

// Looks through the whole tree below the node, but not into the body of a function that it names.
bool Node::HasCall() const {
    return kind == Kind::Call ||
           std::any_of(operands.begin(), operands.end(), [](const auto& operand) { return operand->HasCall(); });
}

Expression LocalAt(ValueType type, int word) {
    return {NewNumbered(Kind::Local, type, word)};
}

namespace detail {

Expression Constant(float number) {
    const auto node = NewNode(Kind::Constant, ValueType::Float);
    // A number lives in x alone, which is where Compose picks it up when it folds three numbers.
    node->constant.x = number;
    return {node};
}

Expression Constant(Vec3 vector) {
    const auto node = NewNode(Kind::Constant, ValueType::Vector);
    node->constant = vector;
    return {node};
}

Expression Constant(std::string_view text) {
    return {NewNamed(Kind::Constant, ValueType::String, text)};
}

Expression Zero(ValueType type) {
    // Nothing but the type is set, so this serves as the zero of any type. NamedField also uses it
    // as a mere carrier of a type.
    return {NewNode(Kind::Constant, type)};
}

Expression NamedGlobal(ValueType type, std::string_view name) {
    return {NewNamed(Kind::Global, type, name)};
}

// The node's own type is Field; its one operand tells what the field holds.
Expression NamedField(ValueType type, std::string_view name) {
    const auto node = NewNode(Kind::Field, ValueType::Field, {Zero(type)});
    node->name = name;
    return {node};
}

Expression NamedFunction(std::string_view name, std::vector<ValueType> parameters, FunctionBody body) {
    const auto node = NewNamed(Kind::Function, ValueType::Function, name);
    node->parameters = std::move(parameters);
    // The body is only stored here. It runs when the linker hands the function out for compiling,
    // so it may name functions and globals that have no place yet.
    node->body = std::move(body);
    return {node};
}

Expression BuiltinFunction(int number) {
    const auto node = NewNumbered(Kind::Builtin, ValueType::Function, number);
    // A builtin has no name of its own, so one is made from its slot: slot 7 becomes "builtin 7".
    node->name = "builtin " + std::to_string(number);
    return {node};
}

Expression FunctionNumber(const Expression& function) {
    // This kind stands before Global in the enum, so IsConstant holds for it: the index is a value
    // known without running any statement.
    return {NewNode(Kind::FunctionNumber, ValueType::Float, {function})};
}

Expression FieldOf(const Expression& entity, const Expression& field) {
    // The type comes from the field's operand, as the field's own type is just Field. For a field
    // made as Float, operand 0 is a Float zero, and the access is a Float.
    return {NewNode(Kind::FieldOf, (*field.node)[0].type, {entity, field})};
}

Expression Component(const Expression& vector, int axis) {
    const Node& whole = *vector.node;
    // The axis of a constant is known now, so no node for the component is needed: axis 1 of (4,
    // 5, 6) is the constant 5.
    if (whole.kind == Kind::Constant)
        return Constant(whole.constant[axis]);
    if (whole.kind != Kind::FieldOf)
        return {NewNumbered(Kind::Component, ValueType::Float, axis, {vector})};

    // A component of an entity's vector becomes an access to a single word, with the axis as
    // offset: axis 2 of a field at word 10 means word 12. The field node is copied first, since
    // other expressions may share it and must keep their offset.
    const auto field = std::make_shared<Node>(whole[1]);
    field->number = axis;
    // Float has to be given here, because the copied field still carries the vector type in its
    // operand.
    return {NewNode(Kind::FieldOf, ValueType::Float, {{whole.operands[0]}, {field}})};
}

Expression Compose(const Expression& x, const Expression& y, const Expression& z) {
    // Three plain numbers fold into one vector constant. One part that is not a Constant node,
    // even a FunctionNumber, keeps the Compose node.
    if (x.node->kind == Kind::Constant && y.node->kind == Kind::Constant && z.node->kind == Kind::Constant)
        return Constant(Vec3{x.node->constant.x, y.node->constant.x, z.node->constant.x});
    return {NewNode(Kind::Compose, ValueType::Vector, {x, y, z})};
}

Expression Call(ValueType result, const Expression& function, const std::vector<Expression>& arguments) {
    const auto node = NewNode(Kind::Call, result, arguments);
    // The function goes in front, so operand 0 is what is called and argument i is operand i + 1.
    node->operands.insert(node->operands.begin(), function.node);
    return {node};
}

Expression Choice(const Expression& condition, const Expression& yes, const Expression& no) {
    // The type is taken from `yes` alone, so the caller has to pass a `no` of the same type.
    return {NewNode(Kind::Choice, yes.node->type, {condition, yes, no})};
}

} // namespace detail

// clang-format off
Float operator+(const Float& a, const Float& b) { return Operation(Op::AddF, a, b); }
// Like the other operators, this computes nothing. It builds a node, and the arithmetic is done
// when the finished program runs.
Float operator-(const Float& a, const Float& b) { return Operation(Op::SubF, a, b); }
Float operator*(const Float& a, const Float& b) { return Operation(Op::MulF, a, b); }
Float operator/(const Float& a, const Float& b) { return Operation(Op::Div, a, b); }
Float operator&(const Float& a, const Float& b) { return Operation(Op::BitAnd, a, b); }
Float operator|(const Float& a, const Float& b) { return Operation(Op::BitOr, a, b); }
// Negation becomes a subtraction with a default Float on the left, so it shares SubF with the
// operator above.
Float operator-(const Float& a) { return Float() - a; }

Vector operator+(const Vector& a, const Vector& b) { return Operation<Vector>(Op::AddV, a, b); }
Vector operator-(const Vector& a, const Vector& b) { return Operation<Vector>(Op::SubV, a, b); }
Vector operator*(const Vector& a, const Float& b) { return Operation<Vector>(Op::MulVF, a, b); }
// The operands keep their written order, so a number on the left needs an operation other than
// MulVF.
Vector operator*(const Float& a, const Vector& b) { return Operation<Vector>(Op::MulFV, a, b); }
Vector operator-(const Vector& a) { return Vector() - a; }
Float Dot(const Vector& a, const Vector& b) { return Operation(Op::MulV, a, b); }

// A comparison gives a Float node and not a C++ bool, so it belongs in If or While of this
// language and not in a C++ `if`, which would choose while the program is being built.
Float operator<(const Float& a, const Float& b) { return Operation(Op::Lt, a, b); }
Float operator<=(const Float& a, const Float& b) { return Operation(Op::Le, a, b); }
Float operator>(const Float& a, const Float& b) { return Operation(Op::Gt, a, b); }
Float operator>=(const Float& a, const Float& b) { return Operation(Op::Ge, a, b); }
Float operator==(const Float& a, const Float& b) { return Operation(Op::EqF, a, b); }
Float operator!=(const Float& a, const Float& b) { return Operation(Op::NeF, a, b); }
// Each type has its own pair of equality operations, and the overload picks it from the types of
// the operands.
Float operator==(const Vector& a, const Vector& b) { return Operation(Op::EqV, a, b); }
Float operator!=(const Vector& a, const Vector& b) { return Operation(Op::NeV, a, b); }
Float operator==(const String& a, const String& b) { return Operation(Op::EqS, a, b); }
Float operator!=(const String& a, const String& b) { return Operation(Op::NeS, a, b); }
Float operator==(const Entity& a, const Entity& b) { return Operation(Op::EqEnt, a, b); }
Float operator!=(const Entity& a, const Entity& b) { return Operation(Op::NeEnt, a, b); }
Float operator==(const Callback& a, const Callback& b) { return Operation(Op::EqFnc, a, b); }
Float operator!=(const Callback& a, const Callback& b) { return Operation(Op::NeFnc, a, b); }

// An overloaded && does not stop early in C++, so both operand trees are always built. And and Or
// keep kinds of their own, apart from Operation, which leaves it to the emitter how the second
// operand is reached.
Float operator&&(const Condition& a, const Condition& b) { return Logical(Kind::And, {a, b}); }
Float operator||(const Condition& a, const Condition& b) { return Logical(Kind::Or, {a, b}); }
Float operator!(const Condition& a) { return Logical(Kind::Not, {a}); }
// clang-format on

} // namespace formats::progs
