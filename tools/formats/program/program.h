// Builds a game-logic program from C++. This header brings in the whole language.
//
//     using namespace formats::progs;
//     const Float hits = Global<Float>("hits");
//     Program program;
//     const auto hurt = program.Define("Hurt", [&] {
//         If(other[field::health] > 0, [&] { other[field::health] -= 5; }).Else([&] { hits += 1; });
//     });
//     program.Define("trigger_hurt", [&] {
//         builtin::SetBounds(self, Splat(-16), Splat(16));
//         self[field::touch] = hurt;
//     });
//     const Bytes file = program.Build();
//
// A mistake that the types let through (one name with two types, a function without a body) throws std::logic_error.
#pragma once

#include "formats/program/builtins.h"
#include "formats/program/statements.h"
#include "formats/program/system.h"

namespace formats::progs {

class Linker;

class Program {
public:
    // Starts with the system's globals and fields. Every entry point is a function that does nothing.
    explicit Program(SystemSet set = SystemSet::Standard);
    Program(Program&&) noexcept;
    ~Program();

    // Adds a function, and every function that it uses. A map's entity is spawned by the function named as its class.
    template <typename Body>
    auto Define(std::string_view name, Body body) {
        const Function<detail::Signature<Body>> function(name, std::move(body));
        Add(function);
        return function;
    }

    // Adds a function, a global or a field even though no statement uses it.
    void Add(const Expression& named);

    template <typename T>
    void Add(Field<T> field) {
        Add(FieldValue(field));
    }

    // Adds a field at a word of the caller's choice; the fields added later follow the highest word taken.
    void PlaceField(const FieldValue& field, int word);

    // The constant that a global starts with: `program.Set(global::pre_think_function, think)`.
    template <typename T>
    void Set(const T& global, const std::type_identity_t<T>& constant) {
        SetFirstValue(global, constant);
    }

    // The word of a global, the word of a field within an entity, or the index of a function. Adds it when it is new.
    int IndexOf(const Expression& named);

    template <typename T>
    int IndexOf(Field<T> field) {
        return IndexOf(FieldValue(field));
    }

    ProgramImage Link() const;
    Bytes Build() const { return WriteProgram(Link()); }

private:
    void SetFirstValue(const Expression& global, const Expression& constant);

    std::unique_ptr<Linker> linker;
};

} // namespace formats::progs
