// Typed values of game logic: constants, variables, fields, functions and the expressions made of them.
//
// A value is a description, and emits no code until a statement uses it: `Float d = a - b` is worked out anew at each
// use, `Float d = Local(a - b)` once. Within a statement the calls run first, from left to right. Globals, fields and
// functions are known by name and join a program when it first uses them, so they can be constants at namespace scope.
#pragma once

#include "core/vec3.h"
#include "formats/program/image.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace formats::progs {

struct Node;

// A value of any type.
struct Expression {
    std::shared_ptr<const Node> node;
};

// Emits the statements of a function, given its parameters.
using FunctionBody = std::function<void(std::span<const Expression>)>;

// The untyped workings of the templates below.
namespace detail {

Expression Constant(float number);
Expression Constant(Vec3 vector);
Expression Constant(std::string_view text);
Expression Zero(ValueType type);
Expression NamedGlobal(ValueType type, std::string_view name);
Expression NamedField(ValueType type, std::string_view name);
Expression NamedFunction(std::string_view name, std::vector<ValueType> parameters, FunctionBody body);
Expression BuiltinFunction(int number);
Expression FunctionNumber(const Expression& function);
Expression FieldOf(const Expression& entity, const Expression& field);
Expression Component(const Expression& vector, int axis);
Expression Compose(const Expression& x, const Expression& y, const Expression& z);
Expression Call(ValueType result, const Expression& function, const std::vector<Expression>& arguments);
Expression Choice(const Expression& condition, const Expression& yes, const Expression& no);

void EmitAssignment(const Expression& target, const Expression& value);
void EmitCall(const Expression& call);
void EmitReturn(const Expression& value);
Expression EmitLocal(const Expression& value);

} // namespace detail

// An entity field that holds a T: `constexpr Field<Float> speed{"speed"};`, then `self[speed]`.
template <typename T>
struct Field {
    std::string_view name;
};

template <typename T>
concept Number = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <typename T>
concept Text = std::is_convertible_v<const T&, std::string_view>;

template <ValueType KIND>
class Value;

using Float = Value<ValueType::Float>;
using Vector = Value<ValueType::Vector>;
using String = Value<ValueType::String>;
using Entity = Value<ValueType::Entity>;
using FieldValue = Value<ValueType::Field>;
using Callback = Value<ValueType::Function>;

template <ValueType KIND>
class [[nodiscard]] Value : public Expression {
public:
    static constexpr ValueType TYPE = KIND;

    // Zero: the empty string, the world, no function.
    Value() : Expression(detail::Zero(KIND)) {}
    Value(const Value&) = default;
    explicit Value(Expression untyped) : Expression(std::move(untyped)) {}

    // clang-format off
    template <Number T> requires std::same_as<Value, Float>
    Value(T number) : Expression(detail::Constant(static_cast<float>(number))) {}

    template <Text T> requires std::same_as<Value, String>
    Value(const T& text) : Expression(detail::Constant(std::string_view(text))) {}

    template <typename T> requires std::same_as<Value, FieldValue>
    Value(Field<T> field) : Expression(detail::NamedField(T::TYPE, field.name)) {}

    Value(Vec3 vector) requires std::same_as<Value, Vector> : Expression(detail::Constant(vector)) {}
    Value(const Float& x, const Float& y, const Float& z) requires std::same_as<Value, Vector>
        : Expression(detail::Compose(x, y, z)) {}

    auto X() const requires std::same_as<Value, Vector> { return Float(detail::Component(*this, 0)); }
    auto Y() const requires std::same_as<Value, Vector> { return Float(detail::Component(*this, 1)); }
    auto Z() const requires std::same_as<Value, Vector> { return Float(detail::Component(*this, 2)); }

    template <typename T> requires std::same_as<Value, Entity>
    T operator[](Field<T> field) const { return T(detail::FieldOf(*this, detail::NamedField(T::TYPE, field.name))); }

    void operator()() const requires std::same_as<Value, Callback> {
        detail::EmitCall(detail::Call(ValueType::Void, *this, {}));
    }
    // clang-format on

    // Assignments are statements. The target is a global, a local, a parameter, a field or a component of one of them.
    void operator=(const Value& value) const { detail::EmitAssignment(*this, value); }
    void operator+=(const Value& value) const { *this = *this + value; }
    void operator-=(const Value& value) const { *this = *this - value; }
    void operator*=(const Float& factor) const { *this = *this * factor; }
    void operator|=(const Value& bits) const { *this = *this | bits; }
};

// Gives a C++ constant its type in game logic, and leaves a value as it is.
// clang-format off
inline Float Typed(const Float& value) { return value; }
inline Vector Typed(const Vector& value) { return value; }
inline String Typed(const String& value) { return value; }
inline Entity Typed(const Entity& value) { return value; }
inline FieldValue Typed(const FieldValue& value) { return value; }
inline Callback Typed(const Callback& value) { return value; }
// clang-format on

// A global variable, zero at first and kept in save games: `const Float score = Global<Float>("score");`.
template <typename T>
T Global(std::string_view name) {
    return T(detail::NamedGlobal(T::TYPE, name));
}

// Any value as a truth: false when it is zero, empty, the world or no function. A branch takes -0.0 for true.
struct Condition : Expression {
    template <ValueType KIND>
    Condition(const Value<KIND>& value) : Expression(value) {}
};

Float operator+(const Float& a, const Float& b);
Float operator-(const Float& a, const Float& b);
Float operator*(const Float& a, const Float& b);
Float operator/(const Float& a, const Float& b);
Float operator&(const Float& a, const Float& b);
Float operator|(const Float& a, const Float& b);
Float operator-(const Float& a);

Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(const Vector& a, const Float& b);
Vector operator*(const Float& a, const Vector& b);
Vector operator-(const Vector& a);
Float Dot(const Vector& a, const Vector& b);

Float operator<(const Float& a, const Float& b);
Float operator<=(const Float& a, const Float& b);
Float operator>(const Float& a, const Float& b);
Float operator>=(const Float& a, const Float& b);
Float operator==(const Float& a, const Float& b);
Float operator!=(const Float& a, const Float& b);
Float operator==(const Vector& a, const Vector& b);
Float operator!=(const Vector& a, const Vector& b);
Float operator==(const String& a, const String& b);
Float operator!=(const String& a, const String& b);
Float operator==(const Entity& a, const Entity& b);
Float operator!=(const Entity& a, const Entity& b);
Float operator==(const Callback& a, const Callback& b);
Float operator!=(const Callback& a, const Callback& b);

// As in C++, the right side is worked out only when it is needed.
Float operator&&(const Condition& a, const Condition& b);
Float operator||(const Condition& a, const Condition& b);
Float operator!(const Condition& a);

// The conditional operator.
template <typename T, typename U>
auto Choose(const Condition& condition, const T& yes, const U& no) {
    using Result = decltype(Typed(yes));
    return Result(detail::Choice(condition, Typed(yes), Result(no)));
}

namespace detail {

// A call without a result is a statement; one with a result is a value.
template <typename Result>
Result TypedCall(const Expression& function, const std::vector<Expression>& arguments) {
    if constexpr (std::is_void_v<Result>)
        EmitCall(Call(ValueType::Void, function, arguments));
    else
        return Result(Call(Result::TYPE, function, arguments));
}

template <typename Result, typename... Parameters>
auto SignatureOf(const std::function<Result(Parameters...)>&) -> Result (*)(std::decay_t<Parameters>...);

template <typename Body>
using Signature = std::remove_pointer_t<decltype(SignatureOf(std::function(std::declval<Body>())))>;

} // namespace detail

// A function of game logic: `const Function Half("Half", [](Float x) { return x / 2; });`. The body runs once for each
// program that uses the function, and what it returns becomes the last statement.
template <typename Signature = void()>
class Function;

template <typename Result, typename... Parameters>
class Function<Result(Parameters...)> : public Callback {
    static_assert(sizeof...(Parameters) <= MAX_PARAMETERS);

public:
    // Refers to a function whose body is given elsewhere.
    explicit Function(std::string_view name) : Callback(detail::NamedFunction(name, {}, nullptr)) {}

    template <typename Body>
    Function(std::string_view name, Body body)
        : Callback(detail::NamedFunction(name, {Parameters::TYPE...},
                                         Untyped(std::move(body), std::index_sequence_for<Parameters...>()))) {}

    Result operator()(const Parameters&... arguments) const { return detail::TypedCall<Result>(*this, {arguments...}); }

    // Its index among the program's functions, for the builtins that take one as a float.
    Float Index() const { return Float(detail::FunctionNumber(*this)); }

private:
    template <typename Body, size_t... INDEX>
    static FunctionBody Untyped(Body body, std::index_sequence<INDEX...>) {
        return [body]([[maybe_unused]] std::span<const Expression> parameters) {
            if constexpr (std::is_void_v<Result>)
                body(Parameters(parameters[INDEX])...);
            else
                detail::EmitReturn(Result(body(Parameters(parameters[INDEX])...)));
        };
    }
};

template <typename Body>
Function(std::string_view, Body) -> Function<detail::Signature<Body>>;

// A routine of the engine, by its slot in the builtin table.
template <typename Signature>
struct Builtin;

template <typename Result, typename... Parameters>
struct Builtin<Result(Parameters...)> {
    int number;

    Result operator()(const Parameters&... arguments) const {
        return detail::TypedCall<Result>(detail::BuiltinFunction(number), {arguments...});
    }
};

// A builtin that takes further arguments after those of its signature.
template <typename Signature>
struct OpenBuiltin;

template <typename Result, typename... Parameters>
struct OpenBuiltin<Result(Parameters...)> {
    int number;

    template <typename... More>
    Result operator()(const Parameters&... arguments, const More&... more) const {
        static_assert(sizeof...(Parameters) + sizeof...(More) <= MAX_PARAMETERS);
        return detail::TypedCall<Result>(detail::BuiltinFunction(number), {arguments..., Typed(more)...});
    }
};

} // namespace formats::progs
