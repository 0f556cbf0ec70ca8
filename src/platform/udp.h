// UDP sockets over IPv4 that never block, and the names of hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

constexpr uint32_t IP_ANY = 0, IP_LOOPBACK = 0x7F000001, IP_BROADCAST = 0xFFFFFFFF;

// Both in the host's byte order.
struct Endpoint {
    uint32_t ip = IP_ANY;
    uint16_t port = 0;
};

// Bound to the endpoint, where port 0 picks a free one, and allowed to broadcast. On a given port it also hears the
// broadcasts of its interface. Returns -1 on failure.
int Udp_Open(Endpoint local);
void Udp_Close(int socket);
Endpoint Udp_LocalEndpoint(int socket);

enum class Arrival { Nothing, Packet, Error };

template <class Address>
struct Received {
    Arrival arrival = Arrival::Nothing;
    size_t size = 0; // 0 for a packet that was empty, or too large for the buffer; it is gone all the same
    Address from;
};

Received<Endpoint> Udp_Receive(int socket, std::span<uint8_t> buffer);

// A packet that is dropped for lack of buffer space counts as sent.
bool Udp_Send(int socket, std::span<const uint8_t> packet, Endpoint to);

// The address of the first network interface that is up; the loopback's when there is no other.
uint32_t Sys_InterfaceAddress();

// A dotted address.
std::optional<uint32_t> Sys_ParseAddress(const std::string& text);

std::string Sys_MachineName();

// Each look-up gives up after two seconds.
std::optional<uint32_t> Sys_AddressOfHost(const std::string& name);
std::optional<std::string> Sys_NameOfHost(uint32_t ip);
