// Drives the real executable through Xvfb and xdotool.
#include "support/game_session.h"

#include "formats/pack.h"
#include "platform/clock.h"
#include "resources/image.h"

#include <csignal>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr double POLL_SECONDS = 0.01;
constexpr size_t LOG_TAIL = 3000;
constexpr const char* READY = "session is ready";

// The wait lets the window become active, which releases every key.
constexpr std::string_view STARTUP_SCRIPT = "bind F11 \"exec session_run.cfg\"\n"
                                            "con_notifytime -1\n"
                                            "developer 1\n"
                                            "wait; wait; wait\n";

void Append(std::vector<std::string>& words, const std::vector<std::string>& more) {
    words.insert(words.end(), more.begin(), more.end());
}

// The test's own switches follow the defaults, and the startup script comes last. -condebug is
// essential: it makes the engine write the console log that Log reads.
std::vector<std::string> SwitchesFor(const SessionOptions& options) {
    std::vector<std::string> switches{"-condebug", "-nojoy"};
    Append(switches, {"-width", std::to_string(options.width), "-height", std::to_string(options.height)});
    if (!options.sound)
        Append(switches, {"-nosound", "-nocdaudio"});
    if (options.launcher.empty())
        Append(switches, {"-ip", "127.0.0.1"});
    if (options.windowed)
        switches.emplace_back("-window");
    Append(switches, options.switches);
    Append(switches, {"+exec", "session.cfg"});
    return switches;
}

} // namespace

VirtualDisplay::VirtualDisplay()
    : server({"sh", "-c", "exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null"}) {
    // The line end shows that the number is complete: output of "99" and a newline becomes the
    // name ":99".
    if (!server.WaitFor("\n"))
        throw std::runtime_error("Xvfb did not start");
    name = ":" + server.Output().substr(0, server.Output().find('\n'));
}

// Given the time, it removes its socket.
VirtualDisplay::~VirtualDisplay() {
    server.Signal(SIGTERM);
    server.WaitForExit(5);
}

std::vector<std::string> VirtualDisplay::Environment() const {
    // The GL driver keeps memory that it never frees.
    return {"DISPLAY=" + name,         "WAYLAND_DISPLAY",  "SDL_VIDEODRIVER=x11",        "SDL_AUDIODRIVER=dummy",
            "LIBGL_ALWAYS_SOFTWARE=1", "LP_NUM_THREADS=2", "ASAN_OPTIONS=detect_leaks=0"};
}

void VirtualDisplay::UseInThisProcess() const {
    AdoptEnvironment(Environment());
}

Screenshot Screenshot::Decode(const std::string& name, const std::string& file) {
    // The end of the name picks the decoder, and a name without .png is read as TGA.
    const std::optional<TexelImage> image = (name.ends_with(".png") ? Image_ReadPNG : LoadTGA)(AsBytes(file), name);
    if (!image)
        throw std::runtime_error(name + " is not an image");
    Screenshot shot{image->width, image->height};
    for (Texel texel : image->texels)
        shot.pixels.push_back({static_cast<float>(texel.r), static_cast<float>(texel.g), static_cast<float>(texel.b)});
    return shot;
}

// The area must not be empty, because the sum is divided by its width times its height.
Vec3 Screenshot::Average(PixelArea area) const {
    Vec3 sum;
    for (int y = area.y; y < area.y + area.height; y++)
        for (int x = area.x; x < area.x + area.width; x++)
            sum += At(x, y);
    return sum / static_cast<float>(area.width * area.height);
}

// Pixels must match exactly, and one that differs in several channels still counts once. The area
// has to lie within both pictures.
int Screenshot::CountDifferences(const Screenshot& other, PixelArea area) const {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; y++)
        for (int x = area.x; x < area.x + area.width; x++)
            count += At(x, y) != other.At(x, y);
    return count;
}

// The saved config.cfg goes before the test's files are written, so a test can supply its own. The
// scripts must be in place before the engine starts, because its command line runs session.cfg.
GameSession::GameSession(const SessionOptions& options) {
    CopySampleGame(dir);
    std::filesystem::remove(Path("config.cfg"));
    for (const auto& [name, contents] : options.files)
        WriteFile(Path(name), contents);
    if (!options.packed_files.empty())
        WriteFile(Path("zz_session.pak"), formats::WritePack(options.packed_files));
    // The echo stands after the script's waits, so READY reaches the log when F11 is bound and the
    // window has had its frames to become active.
    WriteFile(Path("session.cfg"), AsBytes(std::string(STARTUP_SCRIPT) + "echo " + READY + "\n"));

    // A launcher's words come first, so it receives the whole engine command as its arguments.
    std::vector<std::string> command = options.launcher;
    Append(command, EngineCommand(dir.Path(), SwitchesFor(options)));
    std::vector<std::string> environment = display.Environment();
    // Entries are applied in order, so the test's own override the display's.
    Append(environment, options.environment);
    engine.emplace(command, environment);
    if (!WaitFor(READY))
        Fail("the game did not start");
}

std::string GameSession::Run(std::string_view commands) {
    // The counter gives each run its own mark, and the full stop keeps the mark of run 1 from
    // matching that of run 10.
    const std::string end_mark = "end of run " + std::to_string(++runs) + ".";
    // The two waits let frames pass, so that what the commands set off can be printed before the
    // mark.
    WriteFile(Path("session_run.cfg"), AsBytes(std::string(commands) + "\nwait; wait\necho " + end_mark + "\n"));
    // The search starts at the present end of the log. The older position is kept and put back
    // below, so a later WaitFor can still find text that was printed during this run.
    const size_t start = Log().size(), kept_match = std::exchange(matched, start);
    Press("F11");
    if (!WaitFor(end_mark))
        Fail("no answer to " + std::string(commands));
    // WaitFor left matched just behind the mark. If the log had 1000 characters and the commands
    // printed 50, the 13 of "end of run 1." end at 1063, so end is 1050 and the 50 are returned.
    const size_t end = std::exchange(matched, kept_match) - end_mark.size();
    return Log().substr(start, end - start);
}

bool GameSession::RunUntil(std::string_view command, std::string_view text, double seconds) {
    // The deadline is checked between runs, so a slow answer can carry the call past it.
    for (const double deadline = Sys_Seconds() + seconds; Sys_Seconds() < deadline;)
        if (Run(command).find(text) != std::string::npos)
            return true;
    return false;
}

void GameSession::EnterLevel(std::string_view commands) {
    // Skips what is already in the log, so that entering an earlier level is not taken for this
    // one. Run puts matched back to this place, so the message is found even if it came while the
    // commands ran.
    matched = Log().size();
    Run(commands);
    if (!WaitFor(IN_THE_GAME))
        Fail("no level after " + std::string(commands));
    // An empty run lets further frames pass and shows that the game answers inside the level.
    Run("");
}

bool GameSession::WaitFor(std::string_view text, double seconds) {
    for (const double deadline = Sys_Seconds() + seconds; Sys_Seconds() < deadline;) {
        // This is also the pause between looks at the log, and it drains the engine's pipe.
        // Whether it ended is noted before the log is read, so text written just before the exit
        // still counts as a match.
        const bool ended = engine->WaitForExit(POLL_SECONDS).has_value();
        if (const size_t at = Log().find(text, matched); at != std::string::npos) {
            matched = at + text.size();
            return true;
        }
        // An engine that ended, or printed this error while still running, throws. False means
        // just that the time ran out.
        if (ended || engine->Output().find("Zelvo Error") != std::string::npos)
            Fail("the game ended");
    }
    return false;
}

std::string GameSession::Log() const {
    // The log may not exist yet, which counts as empty. Since matched is an offset into this text,
    // the file must only grow during a session.
    return FileExists(Path("zconsole.log")) ? ReadFile(Path("zconsole.log")) : "";
}

Viewpoint GameSession::WhereIs() {
    const std::string output = Run("viewpos");
    // Reading starts behind the bracket that follows the label: from "Viewpos: (480 -352 88) 0 90"
    // come the origin, the closing bracket into its own variable, then the two angles.
    std::istringstream words(output.substr(output.find('(', output.find("Viewpos:")) + 1));
    Viewpoint view;
    char bracket = 0;
    words >> view.origin.x >> view.origin.y >> view.origin.z >> bracket >> view.angles.x >> view.angles.y;
    return view;
}

Screenshot GameSession::Capture(std::string_view commands) {
    const std::string name = "shots/brisomel_000.tga";
    // The wait before the screenshot gives the commands a frame to show their effect, and Run's
    // own waits pass before the file is read.
    Run(std::string(commands) + "\nwait; screenshot");
    const std::string file = ReadFile(Path(name));
    // Removed so that the next screenshot gets the number 000 again, which the fixed name relies
    // on.
    std::filesystem::remove(Path(name));
    return Screenshot::Decode(name, file);
}

Screenshot GameSession::LookAtWindow() {
    const std::string file = dir.Path("window.png");
    // This takes the picture from the display instead of asking the engine. The png24 prefix asks
    // for plain RGB.
    RunTool({"import", "-silent", "-window", "VokZelvo", "png24:" + file});
    return Screenshot::Decode(file, ReadFile(file));
}

std::optional<int> GameSession::Stop() {
    engine->Signal(SIGTERM);
    // The result is empty if the engine is still running when the default wait ends.
    return engine->WaitForExit();
}

void GameSession::Send(std::vector<std::string> xdotool_words) {
    xdotool_words.insert(xdotool_words.begin(), "xdotool");
    RunTool(xdotool_words);
}

void GameSession::RunTool(const std::vector<std::string>& command) {
    ChildProcess tool(command, display.Environment());
    // An empty status, from a tool that did not finish in time, also differs from 0 and so fails
    // here.
    if (tool.WaitForExit() != 0)
        Fail(command.front() + " failed: " + tool.Output());
}

void GameSession::Fail(const std::string& what) {
    const std::string log = Log();
    // The min keeps a short log whole: with 200 characters the start is 200 - 200 = 0. The engine
    // must have been started, since its output is added.
    throw std::runtime_error(what + "\n" + log.substr(log.size() - std::min(log.size(), LOG_TAIL)) + engine->Output());
}
