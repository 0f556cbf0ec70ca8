// The simulated LAN: a LAN driver with the addresses of the UDP driver, whose sockets are queues.
#include "support/net_fixture.h"

#include "net/lan_driver.h"
#include "platform/clock.h"

#include <map>
#include <random>
#include <stdexcept>
#include <utility>

namespace {

// The longest stretch of time that Wait lets pass between two runs of the network's work.
constexpr double WAIT_STEP = 0.01;

// The driver's functions and the hooks are plain functions without an object, so they reach the
// test's settings through this pointer. Only one fixture can be in use at a time.
NetFixture* fixture = nullptr;
double now = 0;
// Starts from the fixed default seed, so a test that makes the same calls meets the same losses
// and delays.
std::mt19937 chance;

// A socket's number is its port, and its packets are ordered by when they arrive.
std::map<int, std::multimap<double, LanPacket>> sockets;
std::vector<Bytes> sent;

double Fraction() {
    return std::uniform_real_distribution<double>()(chance);
}

// A packet to a port that is not open vanishes without an error, as on a real network. Packets due
// at the same moment keep the order in which they were sent.
void Enqueue(const LanPacket& packet, double delay) {
    if (const auto socket = sockets.find(packet.to.port); socket != sockets.end())
        socket->second.emplace(now + delay, packet);
}

// Port 0 asks for the lowest free port from FIRST_FREE_PORT up, so a closed one is handed out
// again.
int CreateSocket(int port) {
    if (port == 0)
        for (port = NetFixture::FIRST_FREE_PORT; sockets.contains(port);)
            port++;
    if (!sockets.try_emplace(port).second)
        throw std::logic_error("a port was opened twice");
    return port;
}

void DestroySocket(int socket) {
    if (sockets.erase(socket) == 0)
        throw std::logic_error("a socket was closed twice");
}

NetAddress AddressOf(int socket) {
    if (!sockets.contains(socket))
        throw std::logic_error("a closed socket was used");
    return LanAddress(NetFixture::OWN_HOST, socket);
}

Received<NetAddress> ReceiveFrom(int socket, std::span<uint8_t> buffer) {
    auto& queue = sockets.at(socket);
    // A failed read leaves the queue as it was, so the packets can still be read once reads_fail
    // is cleared.
    if (fixture->reads_fail)
        return {Arrival::Error};
    // The queue is sorted by arrival, so if its first packet is still under way, so are the
    // others.
    if (queue.empty() || queue.begin()->first > now)
        return {};
    const LanPacket packet = std::move(queue.extract(queue.begin()).mapped());
    // A packet too big for the buffer is used up and reported with size 0, not cut short.
    const size_t size = packet.bytes.size() <= buffer.size() ? packet.bytes.size() : 0;
    std::copy_n(packet.bytes.begin(), size, buffer.begin());
    return {Arrival::Packet, size, packet.from};
}

// Packets to other hosts are recorded for TakeSent and shown to other_hosts; only those to this
// host pass through the link. The result is true even for a lost packet, so the sender learns
// nothing of it.
bool SendTo(int socket, ByteSpan bytes, const NetAddress& to) {
    const LanPacket packet{AddressOf(socket), to, {bytes.begin(), bytes.end()}};
    const LinkQuality& link = fixture->link;
    if (to.node != packet.from.node) {
        sent.push_back(packet.bytes);
        if (fixture->other_hosts)
            fixture->other_hosts(packet);
    } else if (Fraction() >= link.loss) {
        // Each copy draws its own delay: between 0.1 and 0.3 seconds, a fraction of 0.5 gives 0.2.
        for (int copies = Fraction() < link.repeat ? 2 : 1; copies > 0; copies--)
            Enqueue(packet, link.min_delay + Fraction() * (link.max_delay - link.min_delay));
    }
    return true;
}

std::optional<NetAddress> LookUpAddress(std::string_view text) {
    fixture->name_lookups++;
    return udp_driver.parse_address(text);
}

// Starts as a copy of the UDP driver, so whatever is not replaced here, such as the parsing of
// addresses, is the real code.
LanSocketDriver SimulatedDriver() {
    LanSocketDriver driver = udp_driver;
    // The first socket opened takes FIRST_FREE_PORT.
    driver.init = [] { return CreateSocket(0); };
    driver.create_socket = CreateSocket;
    driver.destroy_socket = DestroySocket;
    driver.query_socket_address = AddressOf;
    driver.receive_from = ReceiveFrom;
    driver.send_to = SendTo;
    driver.lookup_host_address = LookUpAddress;
    driver.lookup_host_name = driver.format_address;
    driver.lookup_local_address = [] { fixture->local_lookups++; };
    driver.broadcast_node = IP_BROADCAST;
    return driver;
}

// Time moves before the callback runs, so a packet it delivers is stamped with the time of waking
// and is due at once.
void Sleep(double seconds) {
    now += seconds;
    if (fixture->while_asleep)
        fixture->while_asleep();
}

std::optional<PlayerSummary> DescribePlayer(int number) {
    return number < std::ssize(fixture->players) ? std::optional(fixture->players.at(number)) : std::nullopt;
}

} // namespace

// Turns "04 'ab' 00" into the bytes 04 61 62 00. A quote must be closed, and the two digits of a
// pair must stand together.
Bytes Wire(std::string_view text) {
    Bytes bytes;
    while (!text.empty()) {
        size_t taken = 1;
        if (text[0] == '\'') {
            taken = text.find('\'', 1) + 1;
            bytes.insert(bytes.end(), text.begin() + 1, text.begin() + taken - 1);
        } else if (text[0] != ' ') {
            taken = 2;
            bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(0, taken)), nullptr, 16)));
        }
        text.remove_prefix(taken);
    }
    return bytes;
}

// Bytes 2 and 3 take the length of the whole packet, high byte first. The body "04 'ab' 00" makes
// 8 bytes, which start 80 00 00 08.
Bytes ControlWire(std::string_view body) {
    Bytes packet = Wire("80000000" + std::string(body));
    packet[2] = static_cast<uint8_t>(packet.size() >> 8);
    packet[3] = static_cast<uint8_t>(packet.size());
    return packet;
}

MessageBuffer<NET_MAX_MESSAGE> MessageOf(ByteSpan bytes) {
    MessageBuffer<NET_MAX_MESSAGE> message;
    SZ_AppendBytes(message, bytes);
    return message;
}

NetFixture::NetFixture(const std::vector<std::string>& args) : CoreFixture(args) {
    // Static, because the driver table holds a pointer to it that must stay valid from one fixture
    // to the next.
    static LanSocketDriver driver = SimulatedDriver();
    fixture = this;
    lan_driver_table = {&driver};
    Sys_SetTimeSource({[] { return now; }, Sleep});
    Sys_StartClock(0);
    net_hooks = {
        .describe_server = [] { return fixture->server; },
        .describe_player = DescribePlayer,
        .set_max_clients = [](int count) { fixture->server.max_clients = fixture->server.player_room = count; },
        .return_to_menu = [] { fixture->menu_returns++; }};
    // Comes last, since starting the network already calls the driver, which needs the fixture
    // pointer.
    NET_Init();
}

NetFixture::~NetFixture() {
    // Runs while the members are still alive, as closing sockets goes through the driver and may
    // send packets.
    NET_Stop();
}

// Skips the link's loss and delay: the packet can be read at the current time.
void NetFixture::Deliver(const NetAddress& from, int port, ByteSpan bytes) {
    Enqueue({from, LanAddress(OWN_HOST, port), {bytes.begin(), bytes.end()}}, 0);
}

std::vector<Bytes> NetFixture::TakeSent() {
    return std::exchange(sent, {});
}

zsocket* NetFixture::Admit(const NetAddress& client) {
    // The length 0c is 12: four bytes of header, the command, six for the name with its zero, and
    // the version.
    Deliver(client, net_port_in_use, Wire("8000000c 01 'ZELVO' 00 03"));
    return NET_AcceptNewConnection();
}

void NetFixture::Wait(double seconds) {
    // Goes in steps so that timers fire near their time. Wait(0.025) serves the network at 0.01,
    // 0.02 and 0.025, and Wait(0) not at all.
    for (const double end = now + seconds; now < end;) {
        now = std::min(now + WAIT_STEP, end);
        NET_Service();
    }
}

int NetFixture::OpenSockets() const {
    return static_cast<int>(sockets.size());
}
