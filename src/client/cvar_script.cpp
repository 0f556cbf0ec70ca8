// The scripting commands. Each is a row of one table, which also checks its number of arguments.
#include "client/cvar_script.h"

#include "client/menu/drawing.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "server/progs/edict.h"
#include "server/progs/globals.h"
#include "server/progs/progs.h"
#include "server/server.h"

#include <algorithm>

namespace {

// Runs the console commands that do arithmetic, bit and text work on cvars, and one that fires
// named entities. Cvar_RegisterScriptCommands gives the names in SCRIPT_COMMANDS one shared
// handler, RunScriptCommand, which finds the row again by the typed name, checks the argument
// count and calls the row's function. The functions therefore rely on the table for their minimum
// of arguments. Arithmetic results pass through StoreResult, which also leaves a copy in `temp2`
// for the script's next step; `toggle` and the text commands write their target directly.
constexpr const char* LAST_RESULT = "temp2";
constexpr size_t MAX_JOINED_LENGTH = 2047, MAX_TOGGLED_LENGTH = 999;
constexpr float DEFAULT_UPPER_BOUND = 8192, DEFAULT_SLIDER_MAX = 10;

// The cvar that an argument names; a missing one is reported.
const cvar* CvarArg(int index, const char* complaint = "or not found") {
    const cvar* found = Cvar_Lookup(Cmd_Arg(index));
    if (!found)
        Con_Write("'%s' %s\n", Cmd_Arg(index).c_str(), complaint);
    return found;
}

// `absent` stands in when the argument was not typed, which is how `bound` and `slider` get their
// defaults.
float NumberArg(int index, float absent = 0) {
    return index < Cmd_ArgCount() ? static_cast<float>(Com_DecimalReal(Cmd_Arg(index))) : absent;
}

// These two read the cvar that an argument names, or else the argument itself.
float ValueArg(int index) {
    const cvar* found = Cvar_Lookup(Cmd_Arg(index));
    return found ? found->value : NumberArg(index);
}

std::string TextArg(int index) {
    const cvar* found = Cvar_Lookup(Cmd_Arg(index));
    return found ? found->text : Cmd_Arg(index);
}

int BitArg(int index) {
    // The mask keeps the shift within 0 to 31, as a larger or negative one would be undefined. Bit
    // 33 therefore acts as bit 1.
    return 1 << (Com_DecimalInt(Cmd_Arg(index)) & 31);
}

void StoreResult(const cvar& target, const std::string& text) {
    Cvar_Assign(target.name, text);
    Cvar_Assign(LAST_RESULT, text);
}

void StoreInteger(const cvar& target, int value) {
    // Whole results are stored without a fraction, as "5", while StoreReal writes six decimals, as
    // "1.500000".
    StoreResult(target, std::to_string(value));
}

void StoreReal(const cvar& target, float value) {
    StoreResult(target, Com_Format("%f", value));
}

void Decho() {
    if (developer.IsOn())
        Cmd_EchoCommand();
}

void Eval() {
    for (int index = 1; index < Cmd_ArgCount(); index++)
        Con_Write("exec -> %s \n", Cmd_Arg(index).c_str());
    Con_Write("\n");
}

void Set() {
    const std::string& flag = Cmd_Arg(3);
    // The count includes the command's own name, so 3 means a variable and a value without a flag.
    if (Cmd_ArgCount() == 3)
        Cvar_SetOrCreate(Cmd_Arg(1), Cmd_Arg(2));
    else if (flag == "a" || flag == "s")
        Cvar_Assign(Cmd_Arg(1), Cmd_Arg(2), flag == "a" ? CVAR_ARCHIVE : CVAR_SERVER);
    else
        Con_Write("flags can only be 'a' or 's'\n");
}

void Increment() {
    if (const cvar* target = CvarArg(1, "not found"))
        StoreInteger(*target, Com_TruncateToInt(target->value + 1.0));
}

void Decrement() {
    if (const cvar* target = CvarArg(1, "not found"))
        StoreInteger(*target, target->IsOn() ? Com_TruncateToInt(target->value - 1.0) : 0);
}

void Move() {
    if (const cvar* target = CvarArg(1))
        if (const cvar* source = CvarArg(2))
            StoreInteger(*target, Com_TruncateToInt(source->value));
}

void Add() {
    if (const cvar* target = CvarArg(1))
        StoreReal(*target, target->value + ValueArg(2));
}

void Multiply() {
    if (const cvar* target = CvarArg(1))
        StoreReal(*target, target->value * ValueArg(2));
}

void Bound() {
    const float low = NumberArg(2), high = NumberArg(3, DEFAULT_UPPER_BOUND);
    // The lower limit is tested first and wins for a value below it, even if it exceeds the upper
    // one. With x at 9, `bound x 1 5` stores 5; with x at -3 it stores 1.
    if (const cvar* target = CvarArg(1))
        StoreReal(*target, target->value < low ? low : std::min(target->value, high));
}

void SetBit() {
    if (const cvar* target = CvarArg(1))
        StoreInteger(*target, Com_TruncateToInt(target->value) | BitArg(2));
}

void ClearBit() {
    if (const cvar* target = CvarArg(1))
        StoreInteger(*target, Com_TruncateToInt(target->value) & ~BitArg(2));
}

void Toggle() {
    const float value = Cvar_GetNumber(Cmd_Arg(1));
    if (Cmd_ArgCount() == 2)
        Cvar_Set(Cmd_Arg(1), value != 0 ? "0" : "1");
    else
        Cvar_SetNumber(Cmd_Arg(1), value + 1 > ValueArg(2) ? 0 : value + 1);
}

void ToggleText() {
    constexpr int SHIFT = 96, FIRST_UNSHIFTED = 34;
    const cvar* target = CvarArg(1);
    if (!target)
        return;
    std::string text = std::string(target->text).substr(0, MAX_TOGGLED_LENGTH);
    for (char& c : text) {
        const auto code = static_cast<signed char>(c);
        // Codes below 34 move up by 96 and codes above 96 move down by 96, so 'a' (97) becomes 1
        // and a second run brings it back. Digits and capitals lie between and stay. The code is
        // signed, so bytes from 128 up count as negative and also move up.
        c = static_cast<char>(code < FIRST_UNSHIFTED ? code + SHIFT : code > SHIFT ? code - SHIFT : code);
    }
    // Byte 160 is -96 when signed and becomes 0, which would end the text; Com_UpToNul cuts it
    // there.
    Cvar_Assign(target->name, Com_UpToNul(text));
}

void Slider() {
    // With one argument the cvar is both source and destination, so its number is replaced by the
    // slider's string.
    if (const cvar* source = CvarArg(Cmd_ArgCount() > 2 ? 2 : 1))
        Cvar_Assign(Cmd_Arg(1), Menu_BuildSliderString(NumberArg(3, DEFAULT_SLIDER_MAX), source->value));
}

void Combobox() {
    const cvar* target = CvarArg(1);
    if (!target)
        return;
    // Items are separated by '!', and '_' stands for a blank: index 1 of "low!very_high" gives
    // "very high". The count drops at each '!' and characters are taken while it is 0. A negative
    // index starts below 0 and gives an empty text; the clamp also keeps the countdown away from
    // the smallest int.
    int items_to_skip = std::max(Com_TruncateToInt(Com_DecimalReal(TextArg(3))), -1);
    std::string item;
    for (const char c : TextArg(2)) {
        if (c == '!')
            items_to_skip--;
        else if (items_to_skip == 0 && item.size() < MAX_JOINED_LENGTH)
            item += c == '_' ? ' ' : c;
    }
    Cvar_Assign(target->name, item);
}

void Concat() {
    if (const cvar* target = CvarArg(1))
        Cvar_Assign(target->name, (target->text + TextArg(2)).substr(0, MAX_JOINED_LENGTH));
}

// The numbers and names of the entities after the players that have a targetname.
std::vector<std::pair<int, std::string>> NamedEntities() {
    // The names and numbers are copied out, since a touch function run by Trigger may free
    // entities while the list is being walked. Without an active server the list is empty.
    std::vector<std::pair<int, std::string>> named;
    if (sv_state.active)
        for (const edict& entity : ED_InUse(sv_persist.max_clients + 1))
            if (const auto name = ED_GetExtra<StringRef>(entity, ExtraField::Targetname); !name.empty())
                named.emplace_back(NUM_FOR_EDICT(entity), name.view());
    return named;
}

// The slots are served in order. With nobody connected, this is the first slot's entity.
edict& LastServedPlayer() {
    int number = sv_persist.max_clients;
    // Slot n - 1 belongs to entity n. With four slots of which the first two are active, the
    // search goes 4, 3, 2 and stops at entity 2.
    while (number > 1 && !SV_Slots()[number - 1].active)
        number--;
    return sv_edicts[number];
}

void Trigger() {
    const std::string wanted = Cmd_Arg(1);
    for (const auto& [number, name] : NamedEntities()) {
        if (name != wanted || sv_edicts[number].free) // an earlier touch may have removed it
            continue;
        // Set again before each touch, as the program just run may have changed it. The touch
        // function sees the player as self, not the entity it belongs to.
        progs_globals.self_entity = LastServedPlayer();
        // Copied before the call, so the line printed below still tells what ran if the program
        // changes the field.
        const FunctionRef touch = sv_edicts[number].fields.touch;
        if (touch)
            PR_ExecuteProgram(touch);
        Con_Write("%d:%s%s\n", number, name.c_str(), touch ? " Touch!" : "");
    }
}

void ListTriggers() {
    for (const auto& [number, name] : NamedEntities())
        Con_Write("%d:%s\n", number, name.c_str());
}

constexpr int ANY_NUMBER = INT_MAX;

// A row that gives only a name and a function accepts any number of arguments, so its usage text
// is never needed.
struct ScriptCommand {
    const char* name;
    CommandHandler run;
    int min_arguments = 0, max_arguments = ANY_NUMBER;
    const char* usage = "";
};

constexpr ScriptCommand SCRIPT_COMMANDS[] = {
    {"#", [] {}},
    {"decho", Decho},
    {"set", Set, 2, 3, "usage: set <variable> <value> [u / s]\n"},
    {"dec", Decrement, 1, 1, "usage: dec <variable>\n"},
    {"mov", Move, 2, 2, "usage: mov <dst> <src>\n"},
    {"inc", Increment, 1, 1, "usage: inc <variable>\n"},
    {"add", Add, 2, 2, "usage: add <dst> <src>\n"},
    {"mul", Multiply, 2, 2,
     "usage: mul <dst> <src>\n"
     "       mul <dst> <value>\n"
     " will be <dst> = <dst> * <src> \n"},
    {"bound", Bound, 1, ANY_NUMBER,
     "usage: bound <cvar> <min> <max>\n"
     "       bound <cvar> <min>\n"
     "       bound <cvar>\n"
     " Default <max> is 8192, default <min> is 0\n"},
    {"concat", Concat, 2, 2,
     "usage: concat <cvar dst> <cvar value>\n"
     "       concat <cvar dst> <string literal>\n"},
    {"accum", SetBit, 2, 2, "usage: accum <dst> <bit>\n"},
    {"reset", ClearBit, 2, 2, "usage: reset <dst> <bit>\n"},
    {"trigger", Trigger, 1, 1, "usage: trigger <trig> \n"},
    {"triggerlist", ListTriggers},
    {"toggle", Toggle, 1, 2, "toggle <cvar> : toggle cvar\n"},
    {"toggletext", ToggleText, 1, 1, "usage: toggletext <cvar>\n"},
    {"slider", Slider, 1, ANY_NUMBER,
     "usage: slider <cvar dst> <cvar value> <max>\n"
     "       slider <cvar dst> <cvar value>\n"
     "       slider <cvar dst>\n"
     " max default is 10, <cvar value> default is <cvar dst>\n"},
    {"combobox", Combobox, 3, 3, "usage: combobox <cvar dst> <cvar string> <cvar index>\n"},
    {"cvarlist", Cvar_ListCommand},
    {"eval", Eval},
};

void RunScriptCommand() {
    // The result is used without a check for the end of the table. That holds because this handler
    // is registered under names from the table, and the comparison ignores case; register it under
    // no other name.
    const ScriptCommand& command =
        *std::find_if(std::begin(SCRIPT_COMMANDS), std::end(SCRIPT_COMMANDS),
                      [](const ScriptCommand& row) { return Com_EqualsNoCase(row.name, Cmd_Arg(0)); });
    const int arguments = Cmd_ArgCount() - 1;
    if (arguments < command.min_arguments || arguments > command.max_arguments)
        Con_Write("%s", command.usage);
    else
        command.run();
}

} // namespace

void Cvar_RegisterScriptCommands() {
    for (const ScriptCommand& command : SCRIPT_COMMANDS)
        Cmd_AddCommand(command.name, RunScriptCommand);
}
