// Plays a session's game through the movement commands. Game time passes only when the pilot lets it, so a slow
// machine plays the same game as a fast one.
#pragma once

#include "support/game_session.h"

// One entity as `edict` prints it. A field that is not printed is zero.
struct EntityReport {
    std::string Text(const std::string& field) const;
    float Number(const std::string& field) const;
    Vec3 Vector(const std::string& field) const;

    std::map<std::string, std::string> fields;
};

class Pilot {
public:
    // Stops the game's clock, and the drawing of the scene with it.
    explicit Pilot(GameSession& session);

    // Lets game time pass; Hold keeps a button ("forward", "attack") down meanwhile.
    void Wait(float seconds) { Play("", seconds, ""); }
    void Hold(const std::string& button, float seconds) { Play("+" + button, seconds, "-" + button); }
    float SecondsPlayed() const;

    // Turns at once toward a point of the floor plan.
    void Face(float x, float y);

    // The rest needs the server to be in the same process.

    // In a straight line; throws when the player does not get there.
    void WalkTo(float x, float y);

    // Walks onto a lift, and waits until it has newly brought the player's origin up to `top`; throws otherwise.
    void RideLift(float x, float y, float top);

    EntityReport Player();
    std::vector<EntityReport> Entities(std::string_view classname);

private:
    void Play(std::string first, float seconds, const std::string& last);

    GameSession& game;
    int frames_played = 0;
};
