// UDP over POSIX sockets.
#include "platform/udp.h"

#include <cerrno>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <unistd.h>

namespace {

constexpr std::chrono::seconds LOOKUP_LIMIT{2};

struct SocketAddress : sockaddr_in {
    explicit SocketAddress(Endpoint endpoint = {}) : sockaddr_in{AF_INET, htons(endpoint.port), {htonl(endpoint.ip)}} {}

    sockaddr* Generic() { return reinterpret_cast<sockaddr*>(this); }
    Endpoint AsEndpoint() const { return {ntohl(sin_addr.s_addr), ntohs(sin_port)}; }
};

uint32_t IpOf(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

bool IsPassingFailure() {
    return errno == EAGAIN || errno == EINTR || errno == ENOBUFS || errno == ECONNREFUSED;
}

// The resolver cannot be interrupted, so a slow look-up is left to finish on its own thread.
template <class Lookup>
auto WithinTimeLimit(Lookup lookup) -> decltype(lookup()) {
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

} // namespace

int Udp_Open(Endpoint local) {
    const int opened = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    if (opened < 0)
        return -1;
    const int on = 1;
    SocketAddress address(local);
    if (setsockopt(opened, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
        bind(opened, address.Generic(), sizeof address) == 0)
        return opened;
    close(opened);
    return -1;
}

void Udp_Close(int socket) {
    close(socket);
}

Endpoint Udp_LocalEndpoint(int socket) {
    SocketAddress address;
    socklen_t length = sizeof address;
    getsockname(socket, address.Generic(), &length);
    return address.AsEndpoint();
}

Received<Endpoint> Udp_Receive(int socket, std::span<uint8_t> buffer) {
    SocketAddress from;
    socklen_t length = sizeof from;
    const ssize_t size = recvfrom(socket, buffer.data(), buffer.size(), MSG_TRUNC, from.Generic(), &length);
    if (size < 0)
        return {IsPassingFailure() ? Arrival::Nothing : Arrival::Error};
    return {Arrival::Packet, size > std::ssize(buffer) ? 0 : static_cast<size_t>(size), from.AsEndpoint()};
}

bool Udp_Send(int socket, std::span<const uint8_t> packet, Endpoint to) {
    SocketAddress address(to);
    return sendto(socket, packet.data(), packet.size(), 0, address.Generic(), sizeof address) >= 0 ||
           IsPassingFailure();
}

uint32_t Sys_InterfaceAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return IP_LOOPBACK;
    uint32_t ip = IP_LOOPBACK;
    for (const ifaddrs* entry = interfaces; entry && ip == IP_LOOPBACK; entry = entry->ifa_next) {
        const bool usable = (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
        if (usable && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET)
            ip = IpOf(entry->ifa_addr);
    }
    freeifaddrs(interfaces);
    return ip;
}

std::optional<uint32_t> Sys_ParseAddress(const std::string& text) {
    in_addr address{};
    if (inet_aton(text.c_str(), &address) == 0)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::string Sys_MachineName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

std::optional<uint32_t> Sys_AddressOfHost(const std::string& name) {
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
        if (getnameinfo(address.Generic(), sizeof address, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0)
            return std::nullopt;
        return name;
    });
}
