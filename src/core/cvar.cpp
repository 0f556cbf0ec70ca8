// The registry of console variables.
#include "core/cvar.h"

#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/hooks.h"
#include "core/memory/zone.h"
#include "core/name_list.h"
#include "core/name_map.h"
#include "core/numbers.h"

namespace {

std::vector<cvar*> cvar_list;
NameMap<cvar*> cvars_by_name;

void Link(cvar& record) {
    cvar_list.push_back(&record);
    cvars_by_name[record.name] = &record;
}

// A name as a message shows it: a name as long as a line would hide the rest of the message.
std::string Shown(std::string_view name) {
    constexpr size_t MAX_SHOWN_NAME = 64;
    return name.size() <= MAX_SHOWN_NAME ? std::string(name) : std::string(name.substr(0, MAX_SHOWN_NAME)) + "...";
}

// A text too long to hold leaves the old one, with a console line. The new text may be a part of the old one.
bool ReplaceText(cvar& record, std::string_view text, ZoneShare share) {
    if (Z_TryReplaceString(record.text, text, share))
        return true;
    Con_Write("\"%s\" is left as it was: %zu characters are more than the memory for texts holds\n",
              Shown(record.name).c_str(), text.size());
    Cbuf_LineRefused();
    return false;
}

// Scripts are text from outside.
bool AssignText(cvar& record, std::string_view text) {
    if (!ReplaceText(record, text, ZoneShare::Outside))
        return false;
    record.value = static_cast<float>(Com_DecimalReal(record.text));
    return true;
}

bool Cvar_IsValidInfo(std::string_view text) {
    if (text.find_first_of("\\\";") == std::string_view::npos)
        return true;
    Con_Write("invalid info cvar value\n");
    return false;
}

// The text and the flags are for a new cvar. Null when it would be a server's and the text is not fit for one, or when
// the zone can't hold it.
cvar* Cvar_FindOrCreate(std::string_view name, std::string_view text, unsigned flags) {
    if (cvar* record = Cvar_Lookup(name))
        return record;
    if ((flags & CVAR_SERVER) && !Cvar_IsValidInfo(text))
        return nullptr;
    const char* name_copy = Z_TryCopyString(name, ZoneShare::Outside);
    const char* text_copy = name_copy ? Z_TryCopyString(text, ZoneShare::Outside) : nullptr;
    void* place = text_copy ? Z_TryMalloc(sizeof(cvar), ZoneShare::Outside) : nullptr;
    if (!place) {
        for (const char* copy : {name_copy, text_copy})
            if (copy)
                Z_Free(copy);
        Con_Write("\"%s\" was not made: %zu characters are more than the memory for texts holds\n", Shown(name).c_str(),
                  name_copy ? text.size() : name.size());
        Cbuf_LineRefused();
        return nullptr;
    }
    auto* record = new (place) cvar{name_copy, text_copy, flags | CVAR_SCRIPT};
    Link(*record);
    return record;
}

// Cvar_Set for the engine's modules, which may use all of the zone, and for the console.
void SetText(std::string_view name, std::string_view text, ZoneShare share) {
    cvar* record = Cvar_Lookup(name);
    if (!record)
        return Con_Write("Cvar_Set: variable %s not found\n", std::string(name).c_str());

    // Some commands change the number alone, so even the same text has to be read again.
    if (text == record->text) {
        record->value = Com_ParseFloat(text);
        return;
    }
    if (!ReplaceText(*record, text, share))
        return;
    record->value = Com_ParseFloat(record->text);

    if (record->flags & CVAR_SERVER)
        core_hooks.announce_cvar(*record);
    if (record->IsOn() && (name == "deathmatch" || name == "coop"))
        Cvar_Set(name == "coop" ? "deathmatch" : "coop", "0");
}

std::vector<const cvar*> NewestFirst() {
    return {cvar_list.rbegin(), cvar_list.rend()};
}

} // namespace

void Cvar_RegisterVariable(cvar& record) {
    if (Cvar_Lookup(record.name))
        return Con_Write("Can't register variable %s, allready defined\n", record.name);
    if (Cmd_IsCommand(record.name))
        return Con_Write("Cvar_RegisterVariable: %s is a command\n", record.name);
    record.text = Z_CopyString(record.text);
    record.value = Com_ParseFloat(record.text);
    Link(record);
}

void Cvar_RegisterVariables(std::initializer_list<cvar*> records) {
    for (cvar* record : records)
        Cvar_RegisterVariable(*record);
}

cvar* Cvar_Lookup(std::string_view name) {
    const auto found = cvars_by_name.find(name);
    return found == cvars_by_name.end() ? nullptr : found->second;
}

float Cvar_GetNumber(std::string_view name) {
    return Com_ParseFloat(Cvar_GetText(name));
}

const char* Cvar_GetText(std::string_view name) {
    const cvar* record = Cvar_Lookup(name);
    return record ? record->text : "";
}

void Cvar_Set(std::string_view name, std::string_view text) {
    SetText(name, text, ZoneShare::Engine);
}

void Cvar_SetNumber(std::string_view name, float number) {
    Cvar_Set(name, Com_Format("%f", number));
}

void Cvar_Assign(std::string_view name, std::string_view text, unsigned flags) {
    if (cvar* record = Cvar_FindOrCreate(name, text, flags); record && AssignText(*record, text))
        record->flags |= flags;
}

void Cvar_SetOrCreate(std::string_view name, std::string_view text) {
    cvar* record = Cvar_FindOrCreate(name, text, CVAR_USER);
    if (record && (!(record->flags & (CVAR_ARCHIVE | CVAR_SERVER)) || Cvar_IsValidInfo(text)))
        AssignText(*record, text);
}

bool Cvar_HandleCommand() {
    const cvar* record = Cvar_Lookup(Cmd_Arg(0));
    if (!record)
        return false;
    if (Cmd_ArgCount() == 1)
        Con_Write("\"%s\" is \"%s\"\n", record->name, record->text);
    else
        SetText(record->name, Cmd_Arg(1), ZoneShare::Outside);
    return true;
}

const std::vector<cvar*>& Cvar_List() {
    return cvar_list;
}

std::vector<std::string_view> Cvar_Matches(std::string_view prefix) {
    return CompletionMatches(cvar_list, prefix, [](const cvar* record) { return record->name; });
}

std::string Cvar_SaveArchived() {
    std::string lines;
    for (const cvar* record : NewestFirst()) {
        const std::string line = Com_AsOneWord(record->name) + " \"" + Com_Quotable(record->text) + "\"";
        // A plain `set` makes a user's cvar only where there is none yet, so its line comes before the one that
        // archives it.
        if (record->flags & CVAR_USER)
            lines += "set " + line + "\n";
        // A script can give a cvar a command's name, and its line would then run that command. Only `set` makes a
        // script's cvar again.
        if ((record->flags & CVAR_ARCHIVE) && !Cmd_RunsAsCommand(record->name))
            lines += record->flags & CVAR_SCRIPT ? "set " + line + " a\n" : line + "\n";
    }
    return lines;
}

void Cvar_ListCommand() {
    for (const cvar* record : NewestFirst()) {
        const auto mark = [&](CvarFlag flag, char letter) { return record->flags & flag ? letter : ' '; };
        Con_Write("%c%c%c %s \"%s\"\n", mark(CVAR_ARCHIVE, '*'), mark(CVAR_SERVER, 'S'), mark(CVAR_USER, 'U'),
                  record->name, record->text);
    }
    Con_Write("%zu cvars\n", cvar_list.size());
}
