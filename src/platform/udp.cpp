// UDP over POSIX sockets.
#include "platform/udp.h"

#include <cerrno>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

namespace {

// Moves packets through non-blocking IPv4 sockets and looks up hosts and interfaces. A socket
// bound to one address and a given port may have a second one for broadcasts, kept in
// broadcast_listeners under the first one's descriptor: Udp_Open adds it, Udp_Receive turns to it
// when the first has nothing, and Udp_Close closes both. That map has no lock, so these three must
// not run at the same time. Addresses are in the host's byte order everywhere except inside
// SocketAddress.
constexpr std::chrono::seconds LOOKUP_LIMIT{2};

// Adds no members, so its size is that of sockaddr_in and it can be passed straight to the socket
// calls.
struct SocketAddress : sockaddr_in {
    explicit SocketAddress(Endpoint endpoint = {}) : sockaddr_in{AF_INET, htons(endpoint.port), {htonl(endpoint.ip)}} {}

    sockaddr* Generic() { return reinterpret_cast<sockaddr*>(this); }
    Endpoint AsEndpoint() const { return {ntohl(sin_addr.s_addr), ntohs(sin_port)}; }
};

// The address must be an AF_INET one; the callers filter or ask for that family.
uint32_t IpOf(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

bool IsPassingFailure() {
    // Reads errno, so it must directly follow the failed call. ECONNREFUSED is about an earlier
    // packet that nobody took, not about the socket itself.
    return errno == EAGAIN || errno == EINTR || errno == ENOBUFS || errno == ECONNREFUSED;
}

// The resolver cannot be interrupted, so a slow look-up is left to finish on its own thread.
template <class Lookup>
auto WithinTimeLimit(Lookup lookup) -> decltype(lookup()) {
    // The future of a packaged_task does not wait in its destructor, as that of std::async would,
    // so the caller can really leave after the limit. The task holds its own copy of the look-up,
    // which may outlive the call.
    std::packaged_task<decltype(lookup())()> task(lookup);
    auto result = task.get_future();
    std::thread thread(std::move(task));
    if (result.wait_for(LOOKUP_LIMIT) != std::future_status::ready) {
        thread.detach();
        return std::nullopt;
    }
    thread.join();
    return result.get();
}

struct Interface {
    std::string name;
    uint32_t ip;
    bool loopback;
};

std::vector<Interface> RunningInterfaces() {
    std::vector<Interface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return interfaces;
    // An entry may have no address at all, hence the null check. An interface with several IPv4
    // addresses is listed once for each.
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
        if ((entry->ifa_flags & IFF_RUNNING) && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET)
            interfaces.push_back({entry->ifa_name, IpOf(entry->ifa_addr), (entry->ifa_flags & IFF_LOOPBACK) != 0});
    freeifaddrs(list);
    return interfaces;
}

// With the socket option `option` switched on, and tied to the interface `device` unless that is empty.
int OpenBound(Endpoint local, int option, std::string_view device = "") {
    const int opened = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (opened < 0)
        return -1;
    const int on = 1;
    const auto device_length = static_cast<socklen_t>(device.size());
    SocketAddress address(local);
    // The options come before bind, where address reuse and the tie to a device have to be in
    // force.
    if (setsockopt(opened, SOL_SOCKET, option, &on, sizeof on) == 0 &&
        (device.empty() || setsockopt(opened, SOL_SOCKET, SO_BINDTODEVICE, device.data(), device_length) == 0) &&
        bind(opened, address.Generic(), sizeof address) == 0)
        return opened;
    close(opened);
    return -1;
}

// The kernel gives a socket that is bound to one address no broadcasts, so a second socket listens for it.
std::map<int, int> broadcast_listeners;

int OpenBroadcastListener(Endpoint local) {
    const bool on_loopback = local.ip >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    for (const Interface& interface : RunningInterfaces())
        if (on_loopback ? interface.loopback : interface.ip == local.ip)
            return OpenBound({IP_BROADCAST, local.port}, SO_REUSEADDR, interface.name);
    return -1;
}

Received<Endpoint> ReceiveAt(int socket, std::span<uint8_t> buffer) {
    SocketAddress from;
    socklen_t length = sizeof from;
    // With MSG_TRUNC the result is the packet's full length even when the buffer is shorter: 1500
    // bytes arriving in a buffer of 1400 return 1500, which the last line turns into size 0.
    const ssize_t size = recvfrom(socket, buffer.data(), buffer.size(), MSG_TRUNC, from.Generic(), &length);
    if (size < 0)
        return {IsPassingFailure() ? Arrival::Nothing : Arrival::Error};
    return {Arrival::Packet, size > std::ssize(buffer) ? 0 : static_cast<size_t>(size), from.AsEndpoint()};
}

} // namespace

int Udp_Open(Endpoint local) {
    const int opened = OpenBound(local, SO_BROADCAST);
    // A socket on IP_ANY gets broadcasts without help, and for port 0 the listener's port is not
    // known yet. Without a listener the socket still counts as opened.
    if (opened >= 0 && local.ip != IP_ANY && local.port != 0)
        if (const int listener = OpenBroadcastListener(local); listener >= 0)
            broadcast_listeners[opened] = listener;
    return opened;
}

void Udp_Close(int socket) {
    // The entry must leave the map with its socket, because the system gives descriptor numbers
    // out again and a new socket would inherit the old listener.
    if (const auto listener = broadcast_listeners.extract(socket))
        close(listener.mapped());
    close(socket);
}

Endpoint Udp_LocalEndpoint(int socket) {
    SocketAddress address;
    socklen_t length = sizeof address;
    getsockname(socket, address.Generic(), &length);
    return address.AsEndpoint();
}

Received<Endpoint> Udp_Receive(int socket, std::span<uint8_t> buffer) {
    const Received<Endpoint> received = ReceiveAt(socket, buffer);
    const auto listener = broadcast_listeners.find(socket);
    // Only an empty socket leads to the listener; an error is reported at once.
    if (received.arrival == Arrival::Nothing && listener != broadcast_listeners.end())
        return ReceiveAt(listener->second, buffer);
    return received;
}

bool Udp_Send(int socket, std::span<const uint8_t> packet, Endpoint to) {
    SocketAddress address(to);
    return sendto(socket, packet.data(), packet.size(), 0, address.Generic(), sizeof address) >= 0 ||
           IsPassingFailure();
}

uint32_t Sys_InterfaceAddress() {
    for (const Interface& interface : RunningInterfaces())
        if (!interface.loopback)
            return interface.ip;
    return IP_LOOPBACK;
}

std::optional<uint32_t> Sys_ParseAddress(const std::string& text) {
    in_addr address{};
    // Takes the short forms of inet_aton too: "10.1" is 10.0.0.1.
    if (inet_aton(text.c_str(), &address) == 0)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::string Sys_MachineName() {
    char name[256] = {};
    // The last byte stays zero, since a name that is cut off need not be terminated.
    gethostname(name, sizeof name - 1);
    return name;
}

std::optional<uint32_t> Sys_AddressOfHost(const std::string& name) {
    // The name is captured by value, because the thread may still run after the caller's string is
    // gone.
    return WithinTimeLimit([name]() -> std::optional<uint32_t> {
        const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
        addrinfo* found = nullptr;
        if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
            return std::nullopt;
        const uint32_t ip = IpOf(found->ai_addr);
        freeaddrinfo(found);
        return ip;
    });
}

std::optional<std::string> Sys_NameOfHost(uint32_t ip) {
    return WithinTimeLimit([ip]() -> std::optional<std::string> {
        SocketAddress address(Endpoint{ip});
        char name[NI_MAXHOST];
        // NI_NAMEREQD makes a missing name a failure; otherwise the dotted address would come back
        // as the name.
        if (getnameinfo(address.Generic(), sizeof address, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
            return std::nullopt;
        return name;
    });
}
