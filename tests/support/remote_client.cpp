// A player on a real socket. The loopback interface loses nothing, but a server may leave a command unacknowledged,
// so the oldest is sent again after a second without an answer, as the engine's client does.
#include "support/remote_client.h"

#include "core/byte_reader.h"
#include "core/message.h"
#include "platform/clock.h"
#include "platform/ipx.h"
#include "world/protocol.h"

#include <unistd.h>

using namespace std::literals;

namespace {

// The upper half of a packet's first word holds flags, the lower half the length with the header.
// An empty acknowledgement starts with 0x20008.
constexpr uint32_t DATA = 0x10000, ACK = 0x20000, LAST = 0x80000, UNRELIABLE = 0x100000, CONTROL = 0x80000000;
constexpr size_t HEADER_SIZE = 8, IPX_COUNTER_SIZE = 4, MAX_PACKET = 2048;
constexpr double RESEND_SECONDS = 1;
constexpr int REPLY_ACCEPT = 0x81;
// The sv suffix keeps the zero bytes, at which a plain string would end. The fourth byte is the
// length: 4 + 1 + 5 + 1 + 1 = 12.
constexpr std::string_view CONNECT_REQUEST = "\x80\0\0\x0c\x01ZELVO\0\x03"sv;
constexpr std::string_view RECONNECT = "\x09reconnect\n"sv; // before a level change
constexpr float RUNNING_SPEED = 200, DEGREES_A_FRAME = 5;

bool IsFree(int port) {
    const int socket = Udp_Open({IP_LOOPBACK, static_cast<uint16_t>(port)});
    if (socket >= 0)
        Udp_Close(socket);
    return socket >= 0;
}

// Running in a circle.
MessageBuffer<64> Move(int frame) {
    MessageBuffer<64> move;
    SZ_PutByte(move, clc_movement);
    SZ_PutFloat(move, 0); // the time of the frame that it answers
    // Only the second angle changes, by 5 degrees a frame, so a full circle takes 72 frames.
    for (const float angle : {0.0f, static_cast<float>(frame) * DEGREES_A_FRAME, 0.0f})
        SZ_PutAngle(move, angle);
    for (const float speed : {RUNNING_SPEED, 0.0f, 0.0f})
        SZ_PutShort(move, static_cast<int>(speed));
    SZ_PutShort(move, 0); // buttons and impulse
    return move;
}

} // namespace

int FreePort() {
    // Processes that run side by side start looking in different places.
    constexpr int FIRST = 10000, PLACES = IPX_PORT_OFFSET / 2;
    // The remainder keeps every start below FIRST + IPX_PORT_OFFSET, so no process starts on the
    // IPX port that belongs to another's start.
    static int next = FIRST + getpid() % PLACES * 2;
    while (!IsFree(next) || !IsFree(next + IPX_PORT_OFFSET))
        next++;
    // Moves on, so that the next call gives another port even while this one is not yet in use.
    return next++;
}

RemoteClient::RemoteClient(int server_port, std::string player_name, Transport over)
    : socket(Udp_Open({IP_LOOPBACK})), server{IP_LOOPBACK, static_cast<uint16_t>(server_port)},
      name(std::move(player_name)), transport(over) {
    Send(AsBytes(CONNECT_REQUEST));
}

RemoteClient::~RemoteClient() {
    Udp_Close(socket);
}

void RemoteClient::Send(ByteSpan packet) {
    Bytes datagram(transport == Transport::Ipx ? IPX_COUNTER_SIZE : 0);
    datagram.insert(datagram.end(), packet.begin(), packet.end());
    // Even when nothing is stalled, the packet goes through the queue, so it cannot overtake those
    // that were held.
    outgoing.push_back(std::move(datagram));
    SendOutgoing();
}

void RemoteClient::SendOutgoing() {
    for (; !stalled && !outgoing.empty(); outgoing.pop_front())
        Udp_Send(socket, outgoing.front(), transport == Transport::Ipx ? Ipx_ToUdp(server) : server);
}

void RemoteClient::SendPacket(uint32_t flags, uint32_t sequence, ByteSpan payload) {
    MessageBuffer<MAX_PACKET> packet;
    for (const uint32_t word : {flags | static_cast<uint32_t>(HEADER_SIZE + payload.size()), sequence})
        SZ_PutLong(packet, static_cast<int>(Com_SwapLong(word)));
    SZ_AppendBytes(packet, payload);
    Send(packet.Contents());
}

void RemoteClient::SendOldestCommand() {
    command_sent_time = Sys_Seconds();
    // The number changes only with the acknowledgement, so a command that is sent again keeps its
    // own. `commands` must not be empty here.
    SendPacket(DATA | LAST, send_sequence, AsBytes(char{clc_stringcommand} + commands.front() + '\0'));
}

void RemoteClient::SendCommand(std::string_view line) {
    commands.emplace_back(line);
    // One command is under way at a time. A later one waits until HandlePacket has seen the answer
    // to those before it.
    if (commands.size() == 1)
        SendOldestCommand();
}

void RemoteClient::SayGoodbye() {
    SendPacket(UNRELIABLE, move_sequence++, AsBytes(std::string(1, char{clc_disconnect})));
}

void RemoteClient::AdvanceSignOn() {
    const std::vector<std::string> answers[] = {{"prespawn"}, {"name " + name, "spawn"}, {"begin"}};
    // At stage 0 marker 1 is awaited, which brings "prespawn"; then marker 2 brings the name and
    // "spawn", and marker 3 "begin". At stage 3 nothing is left to answer.
    const std::string marker{char{svc_signonnum}, static_cast<char>(stage + 1)};

    // The second marker ends its message, and the baselines before it may hold any bytes.
    if (stage < std::ssize(answers) && (stage == 1 ? message.ends_with(marker) : message.find(marker) != message.npos))
        for (const std::string& line : answers[stage++])
            SendCommand(line);
}

void RemoteClient::HandleAnswer(ByteSpan packet) {
    ByteReader reader(packet);
    // Until the server has accepted, anything but a control packet of the stated length is passed
    // over.
    if (Com_SwapLong(reader.U32()) != (CONTROL | packet.size()))
        return;
    accepted = reader.U8() == REPLY_ACCEPT;
    if (accepted)
        server.port = static_cast<uint16_t>(reader.U32());
    else
        refusal = reader.Name(reader.Remaining());
}

void RemoteClient::HandlePacket(ByteSpan packet) {
    ByteReader reader(packet);
    const uint32_t flags = Com_SwapLong(reader.U32()), sequence = Com_SwapLong(reader.U32());
    if (flags & UNRELIABLE) {
        // A message that begins with the time counts as a frame and is answered with a move,
        // whatever its sequence number.
        if (reader.U8() == svc_time)
            SendPacket(UNRELIABLE, move_sequence++, Move(frames++).Contents());
    } else if (flags & DATA) {
        // A repeat is acknowledged too, since the server may have missed the first answer, but its
        // text is not added twice.
        SendPacket(ACK, sequence, {});
        if (sequence != receive_sequence)
            return;
        receive_sequence++;
        message += AsText(reader.Take(reader.Remaining()));
        if (flags & LAST) {
            // Comes before AdvanceSignOn, so that the markers are awaited from 1 again.
            if (message.find(RECONNECT) != message.npos)
                stage = 0;
            AdvanceSignOn();
            received += message;
            message.clear();
        }
    } else if ((flags & ACK) && sequence == send_sequence) {
        send_sequence++;
        commands.pop_front();
        if (!commands.empty())
            SendOldestCommand();
    }
}

void RemoteClient::Poll() {
    SendOutgoing();
    if (!stalled && !commands.empty() && Sys_Seconds() - command_sent_time > RESEND_SECONDS)
        SendOldestCommand();

    std::array<uint8_t, MAX_PACKET> buffer;
    for (Received<Endpoint> got; (got = Udp_Receive(socket, buffer)).arrival == Arrival::Packet;) {
        const ByteSpan packet =
            ByteSpan(buffer).first(got.size).subspan(transport == Transport::Ipx ? IPX_COUNTER_SIZE : 0);
        // Chosen anew for each packet, so what arrives in the same Poll right behind the
        // acceptance is already read as the game's.
        accepted ? HandlePacket(packet) : HandleAnswer(packet);
    }
}

bool PollUntil(RemoteClients& clients, const std::function<bool()>& done, double seconds) {
    constexpr double PAUSE = 0.005;
    // `done` is asked before the deadline is looked at, so a condition that already holds gives
    // true without any polling.
    for (const double deadline = Sys_Seconds() + seconds; !done(); Sys_Sleep(PAUSE)) {
        if (Sys_Seconds() > deadline)
            return false;
        for (RemoteClient& client : clients)
            client.Poll();
    }
    return true;
}

bool PlayFrames(RemoteClients& clients, int count) {
    std::vector<int> goals;
    // Each client counts from where it is: with 40 and 55 frames and a count of 10, the goals are
    // 50 and 65. Those that are done play on until the slowest is there.
    for (const RemoteClient& client : clients)
        goals.push_back(client.frames + count);
    const auto reached = [](const RemoteClient& client, int goal) { return client.frames >= goal; };
    return PollUntil(clients, [&] { return std::equal(clients.begin(), clients.end(), goals.begin(), reached); });
}
