// The interpreter. The loader has checked what can be known from the file; values are checked here as they are used.
#include "server/progs/interpreter.h"

#include "core/error.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/diagnostics.h"
#include "server/progs/entity_text.h"
#include "server/server.h"

namespace {

// Statements counted for one call from the engine, including those of the functions it calls in
// turn. The count reaches 0 on the 100000th, which is refused, so 99999 can run.
constexpr int RUNAWAY_LIMIT = 100000;
// In words, shared by all calls under way.
constexpr int LOCALS_STACK_SIZE = 2048;
constexpr double STATE_INTERVAL = 0.1;
// Bytes from the start of an entity's record to its first field word.
constexpr uint32_t FIELDS_OFFSET = offsetof(edict, fields);

// A function's locals live at a fixed place among the globals, so a recursive call would overwrite
// them. Each call therefore keeps the former words here until it returns.
std::array<ProgsWord, LOCALS_STACK_SIZE> progs_locals_stack;
int progs_locals_used = 0;

// One word at a time: these runs are short, and a wide load of words that were just stored singly would stall.
[[gnu::always_inline]] inline void CopyWords(const volatile ProgsWord* from, ProgsWord* to, int count) {
    // The volatile source is what keeps the compiler from joining these reads into a wide one.
    for (int i = 0; i < count; ++i)
        to[i].bits = from[i].bits;
}

// Saves the place and the callee's locals, hands over the arguments, and returns the callee's first statement.
[[gnu::always_inline]] inline const ProgsStatement* PR_PushFrame(ProgsCallFrame caller, ProgsFunction& function) {
    // The store comes before the depth check and still fits: the last call to get here writes
    // entry 31, then the depth becomes 32 and the error is raised.
    progs_frame_stack[static_cast<size_t>(progs_depth)] = caller;
    if (++progs_depth >= MAX_CALL_DEPTH)
        PR_ProgramError("stack overflow");
    const int local_count = function.local_count;
    const int used = progs_locals_used;
    // Tested before the count is raised, so progs_locals_used never goes beyond the array.
    if (used + local_count > LOCALS_STACK_SIZE)
        PR_ProgramError("PR_ExecuteProgram: locals stack overflow\n");
    progs_locals_used = used + local_count;

    ProgsWord* locals = PR_GlobalWords() + function.parameter_start;
    // The old locals must be saved before the arguments are written, because the arguments land in
    // the same words.
    CopyWords(locals, progs_locals_stack.data() + used, local_count);
    // The loader has listed where each argument word comes from. For a vector followed by a float
    // the sources are globals 4, 5, 6 and 7, which go to locals 0 to 3.
    for (int i = 0, count = function.argument_words; i < count; ++i)
        locals[i] = PR_GlobalWords()[function.argument_sources[static_cast<size_t>(i)]];

    // Changed only after the overflow checks, so their errors are reported against the caller.
    progs_current.function = &function;
    return progs_statements.data() + function.first_statement;
}

// Gives the function's locals their former values, and returns the statement that called it.
[[gnu::always_inline]] inline const ProgsStatement* PR_PopFrame() {
    const ProgsFunction& function = *progs_current.function;
    // Undoes PR_PushFrame in reverse. The count is lowered first, so that it points at the words
    // this call saved.
    progs_locals_used -= function.local_count;
    CopyWords(progs_locals_stack.data() + progs_locals_used, PR_GlobalWords() + function.parameter_start,
              function.local_count);

    const ProgsCallFrame& caller = progs_frame_stack[static_cast<size_t>(--progs_depth)];
    progs_current.function = caller.function;
    return caller.statement;
}

// One call from the engine. Everything is inlined into Execute, so that the members live in registers; the rest of the
// engine learns of them through Publish.
class Run {
public:
    explicit Run(ProgsFunction& entry) : at(PR_PushFrame(progs_current, entry)) {}

    [[gnu::always_inline]] void Execute();

private:
    // Operands are indices into the globals. The loader has checked their range for each opcode it
    // knows, so there is no test here.
    ProgsWord& A() const { return PR_GlobalWords()[at->a]; }
    ProgsWord& B() const { return PR_GlobalWords()[at->b]; }
    ProgsWord& C() const { return PR_GlobalWords()[at->c]; }
    float FloatA() const { return A().As<float>(); }
    float FloatB() const { return B().As<float>(); }
    Vec3 VectorA() const { return A().As<Vec3>(); }
    Vec3 VectorB() const { return B().As<Vec3>(); }
    // False is 0.0f, whose bits are all zero, which is what If and IfNot test.
    void SetTruth(bool truth) const { C().Set(truth ? 1.0f : 0.0f); }

    // Makes the current statement known, and credits the current function with those run since the last time.
    void Publish() {
        progs_current.statement = at;
        // The difference is the number of statements begun since the last call, this one included:
        // from 100000 down to 99990 credits 10. Call it before the current function changes, or
        // the count goes to the wrong function.
        progs_current.function->profile += published_budget - budget;
        published_budget = budget;
    }

    void TraceOrStop() {
        // A budget above zero means that tracing raised the alarm, so the statement is printed and
        // then run.
        if (budget == 0) {
            ++budget; // this statement is not run
            Publish();
            PR_ProgramError("runaway loop error");
        }
        PR_TraceStatement(*at);
    }

    const char* Text(const ProgsWord& word) {
        Publish();
        return word.As<StringRef>().c_str();
    }

    int CompareTexts() { return std::string_view(Text(A())).compare(Text(B())); }

    // The pointer to field b of entity a.
    uint32_t FieldPointer(uint32_t words) {
        const auto entity = A().As<EntityRef>();
        const uint32_t field = B().bits;
        // Both the entity and the field are values the program computed, so the loader could not
        // check them. For a vector all three words must be fields.
        if (!ED_IsInGame(entity) || !ED_IsField(field, words)) [[unlikely]] {
            Publish();
            ED_IsInGame(entity) ? ED_RejectField(field) : ED_RejectEntity(entity);
        }
        // The result is a byte offset from the start of the entity records, not a machine address,
        // so it fits in one word. Field 48 lies 192 bytes past FIELDS_OFFSET.
        return entity.distance + FIELDS_OFFSET + field * uint32_t{sizeof(ProgsWord)};
    }

    static ProgsWord* Follow(uint32_t pointer) { return reinterpret_cast<ProgsWord*>(sv_edicts.records + pointer); }

    void Load(uint32_t words) { CopyWords(Follow(FieldPointer(words)), &C(), static_cast<int>(words)); }

    void TakeAddress() {
        // The world's fields can be assigned while the level is still being set up, but not once
        // it is active.
        if (A().As<EntityRef>().IsWorld() && sv_state.state == LevelState::Active) [[unlikely]] {
            Publish();
            PR_ProgramError("assignment to world entity");
        }
        // The width of the later write is unknown here, so one word is checked. Put checks the
        // full width.
        C().bits = FieldPointer(1);
    }

    void Put(uint32_t words) {
        const uint32_t pointer = B().bits;
        // The quotient by edict_size is the entity's number and the remainder is the byte within
        // its record. A remainder below FIELDS_OFFSET wraps to a value near 2^32, far beyond any
        // field, so the same range test refuses it.
        const uint32_t field_byte = pointer % edict_size - FIELDS_OFFSET; // wraps for a pointer into the header
        if (pointer / edict_size >= static_cast<uint32_t>(sv_edicts.count) || field_byte % sizeof(ProgsWord) != 0 ||
            !ED_IsField(field_byte / sizeof(ProgsWord), words)) [[unlikely]] {
            Publish();
            PR_ProgramError("bad pointer value %u", pointer);
        }
        CopyWords(&A(), Follow(pointer), static_cast<int>(words));
    }

    void EnterState() {
        Publish();
        EdictFields& self = progs_globals.self_entity->fields;
        // The sum is made in double and rounded once to float.
        self.next_think = static_cast<float>(progs_globals.time + STATE_INTERVAL);
        if (self.frame != FloatA())
            self.frame = FloatA();
        self.think = B().As<FunctionRef>();
    }

    // Returns the statement to go on with.
    [[gnu::always_inline]] const ProgsStatement* Call() {
        // Must precede everything else: builtins and errors read progs_current, and the statements
        // so far belong to the caller.
        Publish();
        // The call opcodes are consecutive, so Call3 gives 3.
        progs_argc = static_cast<int>(at->opcode) - static_cast<int>(Opcode::Call0);
        const uint32_t index = A().bits;
        if (index == 0)
            PR_ProgramError("NULL function");
        if (index >= function_count)
            PR_ProgramError("bad function value %u", index);

        ProgsFunction& function = progs_functions[index];
        if (!function.IsBuiltin())
            return PR_PushFrame({at, progs_current.function}, function);

        // A builtin holds its number negated: a first_statement of -7 picks entry 7 of the table.
        if (function.first_statement <= -NUM_BUILTINS)
            PR_ProgramError("Bad builtin call number");
        builtin_table[static_cast<size_t>(-function.first_statement)]();
        // A builtin may have switched tracing. The budget never exceeds RUNAWAY_LIMIT, so that
        // alarm sends every further statement through TraceOrStop.
        alarm = progs_trace ? RUNAWAY_LIMIT : 0;
        return at + 1;
    }

    // True when the function that the engine called has returned.
    [[gnu::always_inline]] bool Leave() {
        Publish();
        // Three words are copied whatever the type returned. This must come before the pop, since
        // the value may be in a local that the pop overwrites.
        CopyWords(&A(), progs_globals.return_value.data(), WORDS_PER_PARM);
        at = PR_PopFrame();
        // A run started by a builtin within another run stops at its own depth and leaves the
        // outer calls alone.
        if (progs_depth != exit_depth)
            return false;
        progs_current.statement = at;
        return true;
    }

    // Must stay declared above `at`: members are initialised in order of declaration, and
    // initialising `at` pushes a frame. Below it, this would hold the depth after the push and the
    // run would not end at its own return.
    const int exit_depth = progs_depth;
    const size_t function_count = progs_functions.size();
    const ProgsStatement* at;
    int budget = RUNAWAY_LIMIT;
    int published_budget = RUNAWAY_LIMIT;
    int alarm = 0; // the loop's one test for everything rare: a budget this low is spent, or is being traced
};

// clang-format off
inline void Run::Execute() {
    using enum Opcode;
    for (;;) {
        if (--budget <= alarm) [[unlikely]]
            TraceOrStop();

        switch (at->opcode) {
        case MulFloat:       C().Set(FloatA() * FloatB()); break;
        case MulVector:      C().Set(Dot(VectorA(), VectorB())); break;
        case MulFloatVector: C().Set(FloatA() * VectorB()); break;
        case MulVectorFloat: C().Set(VectorA() * FloatB()); break;
        case Divide:         C().Set(FloatA() / FloatB()); break;
        case AddFloat:       C().Set(FloatA() + FloatB()); break;
        case AddVector:      C().Set(VectorA() + VectorB()); break;
        case SubFloat:       C().Set(FloatA() - FloatB()); break;
        case SubVector:      C().Set(VectorA() - VectorB()); break;
        // Floats carry the bits: 6 & 3 gives 2.0. A result needing more than 24 significant bits
        // is rounded on the way back to float.
        case BitAnd: C().Set(static_cast<float>(Com_TruncateToInt(FloatA()) & Com_TruncateToInt(FloatB()))); break;
        case BitOr:  C().Set(static_cast<float>(Com_TruncateToInt(FloatA()) | Com_TruncateToInt(FloatB()))); break;

        case EqualFloat:     SetTruth(FloatA() == FloatB()); break;
        case EqualVector:    SetTruth(VectorA() == VectorB()); break;
        case EqualString:    SetTruth(CompareTexts() == 0); break;
        case UnequalFloat:   SetTruth(FloatA() != FloatB()); break;
        case UnequalVector:  SetTruth(VectorA() != VectorB()); break;
        // Stores the comparison's own result, so unequal texts give some nonzero number, perhaps
        // negative, rather than 1.
        case UnequalString:  C().Set(static_cast<float>(CompareTexts())); break;
        case LessOrEqual:    SetTruth(FloatA() <= FloatB()); break;
        case GreaterOrEqual: SetTruth(FloatA() >= FloatB()); break;
        case Less:           SetTruth(FloatA() < FloatB()); break;
        case Greater:        SetTruth(FloatA() > FloatB()); break;
        case And:            SetTruth(FloatA() != 0 && FloatB() != 0); break;
        case Or:             SetTruth(FloatA() != 0 || FloatB() != 0); break;
        // Compares as a float, so minus zero counts as zero here, while the branches below test
        // bits and take it as set.
        case NotFloat:       SetTruth(FloatA() == 0); break;
        case NotVector:      SetTruth(VectorA() == Vec3{}); break;
        case NotString:      SetTruth(Text(A())[0] == '\0'); break;
        case EqualEntity: case EqualFunction:     SetTruth(A().bits == B().bits); break;
        case UnequalEntity: case UnequalFunction: SetTruth(A().bits != B().bits); break;
        case NotEntity: case NotFunction:         SetTruth(A().bits == 0); break;

        case LoadFloat: case LoadString: case LoadEntity: case LoadField: case LoadFunction:      Load(1); break;
        case StoreFloat: case StoreString: case StoreEntity: case StoreField: case StoreFunction: B() = A(); break;
        case PutFloat: case PutString: case PutEntity: case PutField: case PutFunction:           Put(1); break;
        case LoadVector:  Load(3); break;
        case StoreVector: CopyWords(&A(), &B(), 3); break;
        case PutVector:   Put(3); break;
        case Address:     TakeAddress(); break;
        case State:       EnterState(); break;

        case If:
            // Testing the bits lets one opcode serve every one-word type.
            if (A().bits == 0)
                break;
            // The distance counts from the branch itself, so the step at the bottom of the loop
            // must be skipped.
            at += at->b;
            continue;
        case IfNot:
            if (A().bits != 0)
                break;
            at += at->b;
            continue;
        case Goto:
            at += at->a;
            continue;
        case Call0: case Call1: case Call2: case Call3: case Call4: case Call5: case Call6: case Call7: case Call8:
            at = Call();
            continue;
        case Done: case Return:
            if (Leave())
                return;
            break;
        default:
            Publish();
            PR_ProgramError("Bad opcode %i", static_cast<int>(at->opcode));
        }
        ++at;
    }
}
// clang-format on

} // namespace

[[gnu::flatten]] void PR_ExecuteProgram(FunctionRef function) {
    if (!function || function.index >= progs_functions.size()) {
        // Shows the entity concerned before the error ends the call, unless it is the world.
        if (!progs_globals.self_entity.IsWorld())
            ED_PrintEntity(*progs_globals.self_entity);
        Host_Error("PR_ExecuteProgram: NULL function");
    }
    ProgsFunction& entry = progs_functions[function.index];
    // A builtin has no statements, so its negated number must not reach the code that takes a
    // first statement.
    if (entry.IsBuiltin())
        PR_ProgramError("the engine cannot call the builtin %s", entry.name.data());

    // Matches the alarm of 0 with which a run starts. Tracing therefore has to be switched on anew
    // within each call from the engine.
    progs_trace = false;
    Run(entry).Execute();
}

void PR_EmptyStacks() {
    progs_current = {};
    // The saved locals are dropped, not copied back, so the globals keep what the abandoned calls
    // left in them.
    progs_depth = 0;
    progs_locals_used = 0;
}
