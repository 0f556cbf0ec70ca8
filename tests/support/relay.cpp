// The relay keeps three sockets: one that the client asks to connect on, one that stands for the server's socket for
// this client, whose port it puts into the server's answer, and one that speaks to the server for the client.
#include "support/relay.h"

#include "core/byte_reader.h"
#include "platform/udp.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

namespace {

// The highest bit marks a control packet, and the low bits give its whole length, 9.
constexpr uint32_t ACCEPT_HEADER = 0x80000009;
constexpr uint8_t ACCEPT = 0x81;
constexpr size_t MAX_PACKET = 2048;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Pending {
    int socket;
    Endpoint to;
    Bytes bytes;
};

// The port that an accept answer gives, which is then replaced by `port`.
std::optional<uint16_t> ReplaceAcceptedPort(Bytes& packet, uint16_t port) {
    // Behind four bytes of header and one of reply code.
    constexpr size_t PORT_OFFSET = 5;
    ByteReader reader(packet);
    // The length is checked first, so the reads cannot run past the end: 4 + 1 + 4 = 9 bytes. They
    // also move the reader on to the port.
    if (packet.size() != 9 || Com_SwapLong(reader.U32()) != ACCEPT_HEADER || reader.U8() != ACCEPT)
        return std::nullopt;
    const auto given = static_cast<uint16_t>(reader.U32());
    // Lowest byte first: 27001, which is 0x6979, is written as 79 69 00 00.
    for (size_t byte = 0; byte < 4; byte++)
        packet[PORT_OFFSET + byte] = static_cast<uint8_t>(port >> (8 * byte));
    return given;
}

} // namespace

Relay::Relay(int server_port, RelayOptions relay_options)
    : options(std::move(relay_options)), sockets{Udp_Open({IP_LOOPBACK}), Udp_Open({IP_LOOPBACK}),
                                                 Udp_Open({IP_LOOPBACK})} {
    if (std::find(sockets.begin(), sockets.end(), -1) != sockets.end())
        throw std::runtime_error("the relay has no sockets");
    port = Udp_LocalEndpoint(sockets[0]).port;
    // Started last, because Run uses `sockets` and `options` from its first moment.
    thread = std::thread([this, server_port] { Run(server_port); });
}

Relay::~Relay() {
    stopping = true;
    // The sockets may be closed only after the thread has ended, since it uses them until then.
    // Packets still in the queue are dropped.
    thread.join();
    for (const int socket : sockets)
        Udp_Close(socket);
}

void Relay::Run(int server_port) {
    const int front = sockets[0], game = sockets[1], back = sockets[2];
    const Endpoint server_control{IP_LOOPBACK, static_cast<uint16_t>(server_port)};
    Endpoint client, server_game = server_control;
    std::multimap<double, Pending> queue;
    // The default seed gives the same numbers in each run, though the packets may meet them in
    // another order.
    std::mt19937 chance;
    const auto happens = [&](double probability) {
        return std::uniform_real_distribution<double>()(chance) < probability;
    };
    const auto send_once = [&](int socket, Endpoint to, const Bytes& bytes) {
        // With delays from 0.1 to 0.3, a draw of 0.5 gives 0.2 seconds.
        const double delay = options.min_delay +
                             std::uniform_real_distribution<double>()(chance) * (options.max_delay - options.min_delay);
        queue.emplace(Now() + delay, Pending{socket, to, bytes});
    };
    const auto forward = [&](int socket, Endpoint to, const Bytes& bytes) {
        send_once(socket, to, bytes);
        // Requests to connect and their answers are never doubled. A copy draws a delay of its
        // own, so it may arrive before the first.
        const bool on_the_connection = socket == game || (socket == back && to.port != server_control.port);
        if (on_the_connection && happens(options.repeat))
            send_once(socket, to, bytes);
    };
    const uint16_t game_port = Udp_LocalEndpoint(game).port;

    std::array<uint8_t, MAX_PACKET> buffer;
    while (!stopping) {
        for (const int socket : {front, game, back}) {
            for (Received<Endpoint> got; (got = Udp_Receive(socket, buffer)).arrival == Arrival::Packet;) {
                Bytes bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.size));
                if (socket != back) {
                    // Answers go to wherever the client's latest packet came from.
                    client = got.from;
                    if (!(options.loses_from_client && options.loses_from_client(bytes)))
                        forward(back, socket == front ? server_control : server_game, bytes);
                } else if (got.from.port == server_control.port) {
                    // With the server's own port in the answer, the client would play straight to
                    // the server, around the relay. That port is kept as the goal for what the
                    // client later sends to `game`.
                    if (const std::optional<uint16_t> given = ReplaceAcceptedPort(bytes, game_port))
                        server_game.port = *given;
                    forward(front, client, bytes);
                } else if (!(options.loses_from_server && options.loses_from_server(bytes))) {
                    forward(game, client, bytes);
                }
            }
        }
        // The queue is sorted by due time, so the loop can stop at the first packet that is not
        // due.
        for (const double now = Now(); !queue.empty() && queue.begin()->first <= now; queue.erase(queue.begin()))
            Udp_Send(queue.begin()->second.socket, queue.begin()->second.bytes, queue.begin()->second.to);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
