// Steers the player, and reads the game's state from the console.
#include "support/pilot.h"

#include "core/math.h"
#include "core/text.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

constexpr float FRAME_SECONDS = 0.05f;
// 0 would mean real time. Too short for anything to move: a lift that crept up to its rider's feet would jam on them.
constexpr float STOPPED_FRAME_SECONDS = 1e-9f;
constexpr int MAX_FRAMES_A_RUN = 20;
constexpr int FRAMES_A_PICTURE = 5; // drawing is most of the cost

constexpr float WALKING_SPEED = 300, BRAKING_SECONDS = 0.25f, NEAR_ENOUGH = 20;
constexpr float SHORTEST_WALK_SECONDS = 0.3f; // a short way is walked slowly, or the player would slide past its end
constexpr int MAX_CORRECTIONS = 12, MAX_LOOKS_AT_A_LIFT = 40;

std::string StopClock() {
    return Com_Format("host_framerate %.9f; r_norefresh 1\n", STOPPED_FRAME_SECONDS);
}

std::string SetSpeed(float speed) {
    return Com_Format("cl_forwardspeed %f\n", speed);
}

std::vector<EntityReport> ParseEntities(const std::string& output) {
    std::vector<EntityReport> entities;
    std::istringstream lines(output);
    for (std::string name, value; lines >> name && std::getline(lines >> std::ws, value);) {
        if (name == "EDICT" || value.starts_with("EDICT")) // a free entity is one word
            entities.emplace_back();
        else if (!entities.empty())
            entities.back().fields[name] = value;
    }
    return entities;
}

} // namespace

std::string EntityReport::Text(const std::string& field) const {
    return fields.contains(field) ? fields.at(field) : "";
}

float EntityReport::Number(const std::string& field) const {
    return fields.contains(field) ? std::stof(fields.at(field)) : 0;
}

Vec3 EntityReport::Vector(const std::string& field) const {
    Vec3 vector;
    char quote = 0;
    std::istringstream(Text(field)) >> quote >> vector.x >> vector.y >> vector.z;
    return vector;
}

Pilot::Pilot(GameSession& session) : game(session) {
    game.Run("max_fps 200\n" + SetSpeed(WALKING_SPEED) + StopClock());
}

void Pilot::Play(std::string first, float seconds, const std::string& last) {
    for (int left = static_cast<int>(std::ceil(seconds / FRAME_SECONDS)); left > 0;) {
        std::string commands = std::exchange(first, "") + Com_Format("\nhost_framerate %f\n", FRAME_SECONDS);
        for (int frame = 0; frame < MAX_FRAMES_A_RUN && left > 0; frame++, left--)
            commands += Com_Format("r_norefresh %i; wait\n", frames_played++ % FRAMES_A_PICTURE != 0);
        game.Run(commands + StopClock() + (left == 0 ? last : ""));
    }
}

float Pilot::SecondsPlayed() const {
    return static_cast<float>(frames_played) * FRAME_SECONDS;
}

void Pilot::Face(float x, float y) {
    const Viewpoint view = game.WhereIs();
    const float yaw = std::atan2(y - view.origin.y, x - view.origin.x) / DEGREES_TO_RADIANS;
    // A button counts for half of the frame in which it goes down.
    const float speed = std::remainder(yaw - view.angles[YAW], 360.0f) * 2 / STOPPED_FRAME_SECONDS;
    game.Run(Com_Format("cl_yawspeed %f; +left; wait; -left", speed));
}

void Pilot::WalkTo(float x, float y) {
    Vec3 place;
    for (int attempt = 0; attempt < MAX_CORRECTIONS; attempt++) {
        place = Player().Vector("origin");
        const float distance = std::hypot(x - place.x, y - place.y);
        if (distance < NEAR_ENOUGH)
            return;
        Face(x, y);
        const float seconds = std::max(distance / WALKING_SPEED, SHORTEST_WALK_SECONDS);
        Play(SetSpeed(distance / seconds) + "+forward", seconds, SetSpeed(WALKING_SPEED) + "-forward");
        Wait(BRAKING_SECONDS);
    }
    throw std::runtime_error(
        Com_Format("stuck at %.0f %.0f %.0f on the way to %.0f %.0f", place.x, place.y, place.z, x, y));
}

// The lift may be anywhere in its round by the time that the player stands still on it.
void Pilot::RideLift(float x, float y, float top) {
    WalkTo(x, y);
    for (const bool at_top : {false, true}) {
        for (int look = 0; (Player().Vector("origin").z > top - 1) != at_top; look++) {
            if (look == MAX_LOOKS_AT_A_LIFT)
                throw std::runtime_error("the lift does not arrive");
            Wait(BRAKING_SECONDS);
        }
    }
}

EntityReport Pilot::Player() {
    return ParseEntities(game.Run("edict 1")).at(0);
}

std::vector<EntityReport> Pilot::Entities(std::string_view classname) {
    std::vector<EntityReport> entities = ParseEntities(game.Run("edicts"));
    std::erase_if(entities, [&](const EntityReport& entity) { return entity.Text("classname") != classname; });
    return entities;
}
