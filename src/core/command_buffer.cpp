// The command buffer, and the scripts that wait behind it.
#include "core/command_buffer.h"

#include "core/bytes.h"
#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/hooks.h"
#include "core/text.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr size_t BUFFER_SIZE = 32768;

// A run of lines without a `wait` that comes back to a script or an alias from within its own text has looped for this
// long when it is stopped: a finite script is never stopped, however often it runs a helper or however slow its lines.
constexpr double MAX_LOOP_SECONDS = 1;

// Text that may wait behind scripts and aliases that run again before their end: never less than the buffer holds, and
// so much more that only a script or an alias that calls itself before its end comes to it. Each text that waits also
// counts what it costs to hold it, so that short ones are bounded too.
constexpr size_t MAX_HELD_SIZE = 16 * MEGABYTE;

// A script by its file, whatever name found it, an alias by its name in lower case, or a text that a line added by
// what it says.
struct CallKey {
    FileOrigin file{};
    std::string alias;
    std::string added;

    auto operator<=>(const CallKey&) const = default;
};

// A script or an alias that the run of lines has entered, and what entered it. A text that comes back to one of its
// callers takes that caller's place, so that a loop holds no more of them than one turn.
struct Call {
    CallKey key;
    std::shared_ptr<const Call> caller;
    std::optional<double> looping_since; // when this chain first came back to a text that it was running
};
using CallChain = std::shared_ptr<const Call>;

// Lines that have run stay at the front until text is added, so that taking one moves nothing.
std::string cbuf_pending_text;
size_t consumed = 0;
bool cbuf_wait_flag = false;

enum class Source { Buffer, Script, Alias, Added };

// Text whose lines run once the buffer is empty: a script, an alias, a text that a line added, or what the buffer held
// when one of those went in front of it.
struct HeldText {
    std::string text;
    size_t consumed = 0;
    Source source = Source::Buffer;
    std::string name; // the script's or the alias's
    CallKey key{};    // the script's file, by whatever name it was found, or the alias
    CallChain calls;  // this text and what entered it, in the run of lines numbered `run`
    int run = 0;
    bool again = false; // whether the same script or alias waited below it when it was put there
    size_t behind = 0;  // what a line added at the end, which takes room in the buffer's 32 KB while it waits

    bool AllTaken() const { return consumed == text.size(); }
    size_t Rest() const { return text.size() - consumed; }
    size_t Cost() const {
        return sizeof(HeldText) + text.capacity() + name.capacity() + key.alias.capacity() + key.added.capacity();
    }
};

// The last runs first. The first is never a script or an alias, and takes the text that is added at the end. Text
// that lines add at the end goes in just above it, and there may be thousands of those.
std::deque<HeldText> held_back;

// How many scripts and aliases of each key are held, and what those that were put there again cost to hold.
std::map<CallKey, int> held_keys;
size_t held_again_size = 0;

// What lines have added at the end and is still to run: as text added between frames, no more than the buffer holds.
size_t held_behind_size = 0;

// Every script file found, and whether it lost lines: it could not be read whole, a NUL ended its text early, a
// quotation mark left open took in the lines after it, or some of its lines were dropped.
std::map<FileOrigin, bool> scripts_found;

// From the outermost Cbuf_RunLines to its return, with the runs that commands start within it.
struct LineRun {
    int number = 0;
    int depth = 0;
    CallChain calls; // of the line that runs now; null for a line of the buffer's own text
};
LineRun line_run;

CallChain Entered(const CallKey& key, const CallChain& caller, std::optional<double> looping_since) {
    return std::make_shared<const Call>(Call{key, caller, looping_since});
}

// The chain of a text that the line that runs now puts in front: a turn of a loop when a caller has the same key.
CallChain Enter(const CallKey& key) {
    const CallChain& from = line_run.calls;
    const std::optional<double> looping_since = from ? from->looping_since : std::nullopt;
    for (const Call* call = from.get(); call; call = call->caller.get())
        if (call->key == key)
            return Entered(key, call->caller, looping_since ? looping_since : Sys_Seconds());
    return Entered(key, from, looping_since);
}

// A run starts with no loop: one that waits a frame between its turns is never stopped.
void StartRun() {
    line_run = {line_run.number + 1};
}

// What a held text's lines belong to in this run: a text from an earlier one was entered by nothing that runs now.
const CallChain& CallsInThisRun(HeldText& held) {
    if (held.run != line_run.number) {
        held.calls = held.source == Source::Buffer ? nullptr : Entered(held.key, nullptr, std::nullopt);
        held.run = line_run.number;
    }
    return held.calls;
}

// Holds one call of Cbuf_RunLines in the run, however the call ends.
class RunCall {
public:
    RunCall() {
        if (line_run.depth == 0)
            StartRun();
        line_run.depth++;
    }
    RunCall(const RunCall&) = delete;
    RunCall& operator=(const RunCall&) = delete;
    ~RunCall() {
        if (--line_run.depth == 0)
            line_run.calls = nullptr;
    }
};

// Whether the line that runs now belongs to a loop that has gone on for too long. A line of the buffer's own text never
// does: while lines run, the buffer only empties, since all that they add is held apart and known by what it says.
bool LoopedTooLong() {
    const std::optional<double> since = line_run.calls ? line_run.calls->looping_since : std::nullopt;
    return since && Sys_Seconds() - *since > MAX_LOOP_SECONDS;
}

bool Fits(size_t pending, std::string_view text) {
    if (pending + text.size() < BUFFER_SIZE)
        return true;
    Con_Write("Cbuf_AddText: overflow\n");
    return false;
}

bool FitsBuffer(std::string_view text) {
    cbuf_pending_text.erase(0, std::exchange(consumed, 0));
    return Fits(cbuf_pending_text.size(), text);
}

void PopHeld() {
    const HeldText& held = held_back.back();
    if (held.again)
        held_again_size -= held.Cost();
    if (held.source != Source::Buffer && --held_keys[held.key] == 0)
        held_keys.erase(held.key);
    held_behind_size -= held.behind;
    held_back.pop_back();
}

// Held texts whose lines have all been taken are done with.
void ForgetTakenTexts() {
    while (!held_back.empty() && held_back.back().AllTaken())
        PopHeld();
}

// Up to a ';' or a newline outside quotation marks, from `from`, which moves past it. A line is never cut, however
// long: config.cfg saves texts of any length, and they must come back whole.
void TakeLine(std::string_view text, size_t& from, std::string& line) {
    size_t end = from;
    for (bool quoted = false; end < text.size(); end++) {
        quoted ^= text[end] == '"';
        if (!quoted && (text[end] == ';' || text[end] == '\n'))
            break;
    }
    line.assign(text.substr(from, end - from));
    std::replace(line.begin(), line.end(), '\n', ' '); // inside quotation marks: the two lines are one
    from = std::min(end + 1, text.size());
}

// Whether what is left of a held text is only blank lines and comments, which run nothing.
bool NothingLeftToRun(const HeldText& held) {
    std::string line;
    for (size_t from = held.consumed; from < held.text.size();) {
        TakeLine(held.text, from, line);
        const auto first = std::find_if_not(line.begin(), line.end(), Com_IsBlank);
        if (first != line.end() && !std::string_view(first, line.end()).starts_with("//"))
            return false;
    }
    return true;
}

// The buffer's next line, or else the last held text's, and the chain it belongs to. False when nothing is left.
bool TakeNextLine(std::string& line) {
    if (consumed < cbuf_pending_text.size()) {
        TakeLine(cbuf_pending_text, consumed, line);
        line_run.calls = nullptr;
        return true;
    }
    ForgetTakenTexts();
    if (held_back.empty())
        return false;
    HeldText& held = held_back.back();
    TakeLine(held.text, held.consumed, line);
    line_run.calls = CallsInThisRun(held);
    return true;
}

// Sets the rest of the buffer aside, to run after the text that goes in front of it and before what was held already.
// A held text that a script or an alias is put in front of keeps only what is left of it to run, so that a script
// that runs itself again at its end, after a `wait`, runs for as long as it likes in the same memory.
void HoldPendingText() {
    while (!held_back.empty() && NothingLeftToRun(held_back.back()))
        PopHeld();
    // Cut only once more has run than is left, so that all that is ever copied stays within what has run.
    if (!held_back.empty() && held_back.back().consumed > held_back.back().Rest()) {
        HeldText& last = held_back.back();
        const size_t cost = last.Cost();
        last.text = last.text.substr(std::exchange(last.consumed, 0));
        if (last.again)
            held_again_size = held_again_size - cost + last.Cost();
    }
    std::string rest = cbuf_pending_text.substr(consumed);
    cbuf_pending_text.clear();
    consumed = 0;
    if (held_back.empty() || !rest.empty())
        held_back.push_back({std::move(rest)});
}

// Makes a text that is to be held known as entered by the line that runs now. False, with a console line, when it is
// to be dropped because the same ones wait with more text than may wait.
bool Enroll(HeldText& held) {
    held.again = held_keys.contains(held.key);
    if (held.again && held_again_size + held.Cost() > MAX_HELD_SIZE) {
        if (held.name.empty())
            Con_Write("Cbuf_AddText: overflow\n");
        else
            Con_Write("Cbuf_AddText: overflow, %s dropped\n", held.name.c_str());
        return false;
    }
    if (held.again)
        held_again_size += held.Cost();
    held_keys[held.key]++;
    held.calls = Enter(held.key);
    held.run = line_run.number;
    return true;
}

// Puts a script's, an alias's or an added text in front of everything pending. False when it was dropped.
bool Hold(HeldText held) {
    HoldPendingText();
    if (!Enroll(held))
        return false;
    held_back.push_back(std::move(held));
    return true;
}

// Puts a text that a line adds at the end behind everything pending, and a text that takes what is added after it.
void HoldBehind(HeldText held) {
    HoldPendingText();
    if (!Enroll(held))
        return;
    held.behind = held.text.size();
    held_behind_size += held.behind;
    const bool taker_is_empty = held_back.front().AllTaken();
    held_back.insert(held_back.begin() + (taker_is_empty ? 1 : 0), std::move(held));
    if (!taker_is_empty)
        held_back.insert(held_back.begin(), HeldText{});
}

// A text added while lines run, as by a command that puts its own line back or a level's program that runs the line
// that loaded it, is known by what it says and by the line that added it, so that one that comes back to itself is a
// loop.
HeldText AddedText(std::string_view text) {
    return {std::string(text), 0, Source::Added, "", {{}, "", std::string(text)}};
}

void DropEverything() {
    consumed = cbuf_pending_text.size();
    for (const HeldText& held : held_back)
        if (held.source == Source::Script)
            scripts_found[held.key.file] = true;
    held_back.clear();
    held_keys.clear();
    held_again_size = held_behind_size = 0;
}

// When a text ends inside a quotation mark, its last line, as lines are taken, has taken in those that follow the first
// newline it met; if anything but blanks follows that newline, those lines did not run as lines. Returns the line on
// which the quotation mark that took in that newline opened.
std::optional<int> LineOfOpenQuote(std::string_view text) {
    bool quoted = false;
    int line = 1, opened_on = 0;
    std::optional<int> took_in_from;
    size_t took_in_at = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '"') {
            quoted = !quoted;
            if (quoted)
                opened_on = line;
        }
        if (!quoted && (text[i] == ';' || text[i] == '\n')) {
            took_in_from.reset();
        } else if (text[i] == '\n' && !took_in_from) {
            took_in_from = opened_on;
            took_in_at = i;
        }
        line += text[i] == '\n';
    }
    if (!quoted || !took_in_from ||
        std::all_of(text.begin() + static_cast<ptrdiff_t>(took_in_at), text.end(), Com_IsBlank))
        return std::nullopt;
    return took_in_from;
}

} // namespace

void Cbuf_AddText(std::string_view text) {
    if (line_run.depth > 0) {
        if (Fits(held_behind_size, text))
            HoldBehind(AddedText(text));
        return;
    }
    if (held_back.empty()) {
        if (FitsBuffer(text))
            cbuf_pending_text += text;
        return;
    }
    HeldText& last = held_back.front();
    last.text.erase(0, std::exchange(last.consumed, 0));
    if (Fits(last.text.size(), text))
        last.text += text;
}

void Cbuf_PrependText(std::string_view text) {
    if (!FitsBuffer(text))
        return;
    if (line_run.depth > 0)
        Hold(AddedText(text));
    else
        cbuf_pending_text.insert(0, text);
}

void Cbuf_PrependAlias(std::string_view name, std::string_view text) {
    Hold({std::string(text), 0, Source::Alias, std::string(name), {{}, Com_LowerCase(name)}});
}

bool Cbuf_PrependFile(std::string_view name) {
    std::optional<FileStream> file = COM_FindFile(name);
    if (!file)
        return false;
    core_hooks.show_loading_disc();
    const Bytes contents = file->ReadRest();
    bool& lost_lines = scripts_found[file->Origin()];
    if (static_cast<int64_t>(contents.size()) != file->Size()) {
        lost_lines = true;
        return false;
    }
    const std::string_view text = Com_UpToNul(AsText(contents));
    if (text.size() != contents.size())
        lost_lines = true;
    if (const std::optional<int> line = LineOfOpenQuote(text)) {
        Con_Write("%s: the quotation mark opened on line %i is never closed\n", std::string(name).c_str(), *line);
        lost_lines = true;
    }
    if (!Hold({std::string(text), 0, Source::Script, std::string(name), {file->Origin(), ""}}))
        lost_lines = true;
    return true;
}

void Cbuf_LineRefused() {
    if (line_run.calls && line_run.calls->key.alias.empty())
        scripts_found[line_run.calls->key.file] = true;
}

ScriptRun Cbuf_ScriptRun(const FileOrigin& file) {
    const auto found = scripts_found.find(file);
    if (found == scripts_found.end())
        return ScriptRun::NotRun;
    const auto waiting = [&](const HeldText& held) {
        return !held.AllTaken() && held.source == Source::Script && held.key.file == file;
    };
    return found->second || std::any_of(held_back.begin(), held_back.end(), waiting) ? ScriptRun::Unfinished
                                                                                     : ScriptRun::Whole;
}

void Cbuf_RunLines() {
    std::string line;
    // A signal to end is answered as it is between frames, however long the lines would go on.
    for (RunCall call; !Sys_ExitRequested() && TakeNextLine(line);) {
        if (LoopedTooLong()) {
            Con_Write("Cbuf_RunLines: runaway loop\n");
            return DropEverything();
        }
        Cmd_RunLine(line);
        if (std::exchange(cbuf_wait_flag, false))
            return;
    }
}

void Cbuf_WaitCommand() {
    cbuf_wait_flag = true;
}
