// A client without a window, whose server is the test: it writes the messages by hand and reads the answers.
#pragma once

#include "core/error.h"
#include "formats/byte_writer.h"
#include "support/core_fixture.h"
#include "world/scene.h"

// A process makes one. Its level is a room 1024 units square and 256 high, whose floor is at height 0.
class ClientFixture : public CoreFixture {
public:
    static constexpr int PLAYER_MODEL = 2; // its precache index

    explicit ClientFixture(std::vector<std::string> args = {});

    // svc_serverinfo for two players, with the room and the player's model.
    static formats::ByteWriter ServerInfo(const std::vector<std::string>& sounds = {"hum.wav"});

    // All the messages of a sign-on in one, up to the first update of entity 1, which is the view entity.
    static formats::ByteWriter SignOn(const std::vector<std::string>& sounds = {"hum.wav"});

    // A demo file of these messages.
    static Bytes Demo(const std::vector<Bytes>& messages, std::string_view track_line = "-1\n");

    // Connects through the loopback; Join also signs on, and forgets what was sent and printed on the way.
    void Connect();
    void Join();

    // Sends a message; Receive also lets the client read it, as one frame does.
    void Send(const formats::ByteWriter& message);
    void Receive(const formats::ByteWriter& message);

    // Lets the client send, and returns all that has arrived since the last call.
    std::string TakeSent();

private:
    zsocket* server_end = nullptr;
};
