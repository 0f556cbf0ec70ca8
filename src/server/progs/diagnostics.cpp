// The statement trace, the report of a run-time error, and the profile.
#include "server/progs/diagnostics.h"

#include "core/console.h"
#include "core/error.h"
#include "core/text.h"
#include "server/progs/interpreter.h"
#include "server/progs/value_text.h"

namespace {

// Prints what the interpreter is doing, for tracing, for run-time errors and for the profile. A
// statement is shown as its opcode followed by operands, and the opcode decides which of them are
// names, values or branch distances. PR_ProgramError combines the parts: it prints the current
// statement, then the call stack, then the message, and leaves through Host_Error.
enum class Show { Name, NameAndValue };

void PrintOperand(int word, Show show) {
    // An operand is the index of a global word; where no definition exists at that index, only the
    // number can be shown.
    const ProgsDef* def = ED_GlobalDefAt(static_cast<uint32_t>(word));
    std::string text = def ? Com_Format("%i(%s)", word, def->name.data()) : Com_Format("%i(?]", word);
    if (def && show == Show::NameAndValue)
        text += PR_DisplayValue(def->type, PR_GlobalWords()[word]);
    Con_Write("%-20s ", text.c_str());
}

void PrintOperands(const ProgsStatement& statement) {
    if (statement.opcode == Opcode::If || statement.opcode == Opcode::IfNot) {
        PrintOperand(statement.a, Show::NameAndValue);
        Con_Write("branch %i", statement.b);
    } else if (statement.opcode == Opcode::Goto) {
        // The operand of a goto is the distance itself, not a global, so it is printed as a plain
        // number.
        Con_Write("branch %i", statement.a);
    } else if (statement.opcode >= Opcode::StoreFloat && statement.opcode <= Opcode::StoreFunction) {
        PrintOperand(statement.a, Show::NameAndValue);
        // The second operand of a store is where the value goes, so its present contents are left
        // out.
        PrintOperand(statement.b, Show::Name);
    } else {
        // Operand 0 is taken to mean that the statement does not use that place.
        if (statement.a != 0)
            PrintOperand(statement.a, Show::NameAndValue);
        if (statement.b != 0)
            PrintOperand(statement.b, Show::NameAndValue);
        if (statement.c != 0)
            PrintOperand(statement.c, Show::Name);
    }
}

void PrintFrame(const ProgsCallFrame& frame) {
    if (frame.function)
        Con_Write("%12s : %s\n", frame.function->source_file.data(), frame.function->name.data());
    else
        Con_Write("<NO FUNCTION>\n");
}

void PR_PrintCallStack() {
    if (progs_depth == 0) {
        Con_Write("<NO STACK>\n");
        return;
    }
    // The running function is kept outside the stack, so it is printed first; the saved frames
    // follow from the innermost caller outward.
    PrintFrame(progs_current);
    for (int depth = progs_depth - 1; depth >= 0; --depth)
        PrintFrame(progs_frame_stack[static_cast<size_t>(depth)]);
}

} // namespace

void PR_TraceStatement(const ProgsStatement& statement) {
    if (const OpcodeInfo* info = PR_OpcodeInfo(statement.opcode))
        Con_Write("%-10s ", info->name);
    PrintOperands(statement);
    Con_Write("\n");
}

void PR_ProgramError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = Com_FormatList(format, arguments);
    va_end(arguments);

    if (progs_current.statement)
        PR_TraceStatement(*progs_current.statement);
    PR_PrintCallStack();
    Con_Write("%s\n", message.c_str());
    // Host_Error does not come back here, so the stacks have to be emptied before it, or the next
    // run would start on top of the abandoned calls.
    PR_EmptyStacks();
    Host_Error("Program error");
}

void PR_ProfileCommand() {
    std::vector<ProgsFunction*> busy;
    for (ProgsFunction& function : progs_functions) {
        if (function.profile > 0)
            busy.push_back(&function);
    }
    // Being stable, the sort leaves functions with equal counts in the program's order.
    std::stable_sort(busy.begin(), busy.end(), [](auto* a, auto* b) { return a->profile > b->profile; });

    for (size_t line = 0; line < busy.size(); ++line) {
        if (line < progs_functions.size() - 1)
            Con_Write("%7lli %s\n", static_cast<long long>(busy[line]->profile), busy[line]->name.data());
        // Cleared only now because the sort and the printed line both need the count.
        busy[line]->profile = 0;
    }
}
