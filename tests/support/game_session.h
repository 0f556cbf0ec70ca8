// The real executable in a window on a display of its own, played with real keys and judged by its screenshots.
// Every method throws when the game ends or does not answer; the exception holds the end of its log.
#pragma once

#include "core/vec3.h"
#include "support/engine_process.h"

#include <map>

// What the log shows when a level has come onto the screen.
constexpr const char* IN_THE_GAME = "CL_SignonReply: 4";

// An X server with software GL and no window manager.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    // For a program that is to use it.
    std::vector<std::string> Environment() const;
    void UseInThisProcess() const;

private:
    ChildProcess server;
    std::string name;
};

struct PixelArea {
    int x = 0, y = 0, width = 1, height = 1; // from the top left
};

struct Screenshot {
    int width = 0, height = 0;
    std::vector<Vec3> pixels; // red, green and blue from 0 to 255; top row first

    // From the contents of a file; the name's extension tells TGA from PNG.
    static Screenshot Decode(const std::string& name, const std::string& file);

    Vec3 At(int x, int y) const { return pixels.at(static_cast<size_t>(y * width + x)); }
    Vec3 Average(PixelArea area) const;
    int CountDifferences(const Screenshot& other, PixelArea area) const;
};

struct Viewpoint {
    Vec3 origin, angles; // in whole units and degrees
};

struct SessionOptions {
    std::vector<std::string> switches;
    std::map<std::string, Bytes> files;        // loose files, added to a copy of the sample game
    std::map<std::string, Bytes> packed_files; // these also replace what the sample game has packed
    int width = 640, height = 480;
    bool sound = false; // mixes into a device that plays nothing
    // The words that run a command on a host of a TestNetwork. Without them the game keeps to the loopback address.
    std::vector<std::string> launcher;
    bool windowed = true;
    std::vector<std::string> environment; // as for a ChildProcess; it wins over the display's
};

// The game starts without sound, joystick or notify lines, at its console; F11 belongs to Run.
class GameSession {
public:
    explicit GameSession(const SessionOptions& options = {});

    // Runs console text, lets two frames pass, and returns what was printed meanwhile.
    std::string Run(std::string_view commands);

    // Runs a command again and again until its output holds `text`. False when the time ends first.
    bool RunUntil(std::string_view command, std::string_view text, double seconds = 30);

    // Returns once the level is on the screen, after `map` or whatever else leads there.
    void StartMap(std::string_view name) { EnterLevel("map " + std::string(name)); }
    void EnterLevel(std::string_view commands);

    // Reads on in the log until `text` appears after the previous match. False when the time ends first.
    bool WaitFor(std::string_view text, double seconds = 30);
    std::string Log() const;

    // Keys have their X names: "w", "Return", "grave", "ctrl+v".
    void Press(const std::string& key) { Send({"key", key}); }
    void KeyDown(const std::string& key) { Send({"keydown", key}); }
    void KeyUp(const std::string& key) { Send({"keyup", key}); }
    void Type(const std::string& text) { Send({"type", "--", text}); }
    void MoveMouse(int x, int y) { Send({"mousemove_relative", "--", std::to_string(x), std::to_string(y)}); }
    void Click(int button) { Send({"click", std::to_string(button)}); }

    Viewpoint WhereIs();

    // What the screen shows after `commands` have had their effect.
    Screenshot Capture(std::string_view commands = "");

    // What the X server has in the window now, whether or not the game is drawing.
    Screenshot LookAtWindow();

    // Ends the game as a signal does, and returns its exit status.
    std::optional<int> Stop();
    // For a game that has been told to quit.
    std::optional<int> WaitForExit() { return engine->WaitForExit(); }

    ChildProcess& Process() { return *engine; }

    // Of a file in the game directory.
    std::string Path(std::string_view name) const { return dir.Path("vq1/" + std::string(name)); }

    VirtualDisplay display;

private:
    void Send(std::vector<std::string> xdotool_words);
    void RunTool(const std::vector<std::string>& command);
    [[noreturn]] void Fail(const std::string& what);

    TempDir dir;
    std::optional<ChildProcess> engine;
    size_t matched = 0;
    int runs = 0;
};
