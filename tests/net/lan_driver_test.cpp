// The UDP and IPX drivers: their addresses, and real sockets on the loopback interface.
#include "core/args.h"
#include "core/error.h"
#include "net/lan_driver.h"
#include "platform/clock.h"
#include "platform/ipx.h"
#include "support/net_fixture.h"
#include "support/remote_client.h"

#include <gtest/gtest.h>

namespace {

// Every address that starts with 127 is this machine.
constexpr uint32_t OWN_IP = 0x7F010214;

// Writes the top byte first: 0x7F010214 gives 127.1.2.20. The shifts bind tighter than &, so each
// part is moved down before it is masked.
std::string Dotted(uint32_t ip) {
    return Com_Format("%u.%u.%u.%u", ip >> 24, ip >> 16 & 0xFF, ip >> 8 & 0xFF, ip & 0xFF);
}

class LanDriver : public testing::Test, public CoreFixture {
protected:
    LanDriver() : CoreFixture({"-ipx", "-ip", "127.1.2.20"}) { NET_Init(); }
    ~LanDriver() override { NET_Stop(); }

    // A refused address becomes an empty string, so tables of good and bad input can both compare
    // plain text.
    static std::string Resolve(const LanSocketDriver& driver, std::string_view text) {
        const std::optional<NetAddress> address = driver.lookup_host_address(text);
        return address ? driver.format_address(*address) : "";
    }

    // The kernel may hand a packet over a moment after it was sent.
    template <class Read>
    static auto Await(Read read) {
        // The first read comes before any nap, and at most 5000 more follow. If nothing ever
        // arrives, the last empty result is returned, so the caller's expectations fail instead of
        // the test hanging.
        auto received = read();
        for (int naps = 0; received.arrival == Arrival::Nothing && naps < 5000; naps++, received = read())
            Sys_Nap();
        return received;
    }

    // Its 16 bytes set the limit that the receive tests probe: a datagram of 16 fits and one of 17
    // does not.
    std::array<uint8_t, 16> buffer{};
};

TEST_F(LanDriver, UdpAddressesMayLeavePartsOut) {
    EXPECT_EQ(net_tcpip_address, "127.1.2.20");
    const std::pair<const char*, const char*> cases[] = {
        {"5", "127.1.2.5:26000"},
        {".0.7", "127.1.0.7:26000"},
        {"9.8.7:99", "127.9.8.7:99"},
        {"255.0.10.1:65534", "255.0.10.1:65534"},
        {"localhost:27000", "127.0.0.1:27000"},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(Resolve(udp_driver, text), address);
    // Parts must be present, in range and at most four, and the IPX form is refused as well.
    for (const char* text : {"", ".", "1234", "256", "1..2", "1.2.3.4.5", "1.2x", "00000000:00007f000001:26000"})
        EXPECT_EQ(Resolve(udp_driver, text), "") << text;
    // Parsing takes numbers only; the same name resolves above because lookup_host_address goes
    // further.
    EXPECT_FALSE(udp_driver.parse_address("localhost"));
}

// Twelve hex digits are a node alone, with network 0 and port 26000 filled in. Eight more digits
// and a colon in front, 21 characters in all, add the network, and anything longer must go on with
// a port of fewer than six digits.
TEST_F(LanDriver, IpxAddressesAreToldApartByTheirLength) {
    // The node is six bytes: two zero bytes, then the IP address in hex, 7f010214 for 127.1.2.20.
    EXPECT_EQ(net_ipx_address, "00000000:00007f010214");
    const std::pair<const char*, const char*> cases[] = {
        {"0123456789AB", "00000000:0123456789ab:26000"},
        {"deadbeef:0123456789ab", "deadbeef:0123456789ab:26000"},
        {"deadbeef:0123456789ab:7", "deadbeef:0123456789ab:7"},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(Resolve(ipx_driver, text), address);
    for (const char* text :
         {"", "0123456789a", "0123456789ag", "deadbeeg:0123456789ab", "deadbeef:0123456789ab:123456"})
        EXPECT_EQ(Resolve(ipx_driver, text), "") << text;
}

// Only the top byte of the network makes it a wildcard: 0x00ffffff matches 0x01000000, though
// their other bytes differ. The node must still match, and a difference in the port alone gives
// SameHost.
TEST_F(LanDriver, AnIpxNetworkThatStartsWithZeroMatchesAny) {
    const NetAddress address{0x01000000, 5, 7};
    EXPECT_EQ(ipx_driver.compare_addresses(address, {0x00ffffff, 5, 7}), AddressMatch::Equal);
    EXPECT_EQ(ipx_driver.compare_addresses(address, {0x02000000, 5, 7}), AddressMatch::Different);
    EXPECT_EQ(ipx_driver.compare_addresses(address, {0x01000000, 6, 7}), AddressMatch::Different);
    EXPECT_EQ(ipx_driver.compare_addresses(address, {0x01000000, 5, 8}), AddressMatch::SameHost);
}

// Each read must take one datagram off the queue, even one it cannot deliver. Those of 17 and
// 60000 bytes are reported as packets of size 0, just like the empty one, so the 16 bytes sent
// last come out on the fourth read.
TEST_F(LanDriver, UdpConsumesEmptyAndOversizedDatagrams) {
    const int sender = udp_driver.create_socket(0), receiver = udp_driver.control_socket;
    // Reading an idle socket returns at once, which Await relies on.
    EXPECT_EQ(udp_driver.receive_from(receiver, buffer).arrival, Arrival::Nothing);
    for (const size_t size : {0, 17, 60000, 16})
        ASSERT_TRUE(udp_driver.send_to(sender, Bytes(size), udp_driver.query_socket_address(receiver)));
    for (const size_t size : {0, 0, 0, 16}) {
        const Received<NetAddress> received = Await([&] { return udp_driver.receive_from(receiver, buffer); });
        EXPECT_EQ(received.arrival, Arrival::Packet);
        EXPECT_EQ(received.size, size);
        EXPECT_EQ(udp_driver.compare_addresses(received.from, udp_driver.query_socket_address(sender)),
                  AddressMatch::Equal);
    }
}

// A plain UDP socket plays the other machine and shows what is really sent: IPX port n travels on
// UDP port n + 3000, behind a four-byte counter.
TEST_F(LanDriver, IpxDatagramsCarryACounter) {
    const auto port = static_cast<uint16_t>(FreePort());
    const int peer = Udp_Open({OWN_IP, static_cast<uint16_t>(port + 3000)}), slot = ipx_driver.control_socket;
    Received<Endpoint> heard;
    // The counter goes out low byte first, so the second send starts with 01000000.
    for (const char* expected : {"00000000 'hi'", "01000000 'hi'"}) {
        ipx_driver.send_to(slot, AsBytes("hi"), {.node = OWN_IP, .port = port});
        heard = Await([&] { return Udp_Receive(peer, buffer); });
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + heard.size), Wire(expected));
    }

    // A datagram too short for the counter or too long for the buffer yields no payload. The
    // counter's value is not checked on arrival: deadbeef still delivers "ho", with the counter
    // stripped.
    const std::pair<const char*, const char*> answers[] = {
        {"0102", ""}, {"00000000 'more than the buffer holds'", ""}, {"deadbeef 'ho'", "ho"}};
    for (const auto& [datagram, payload] : answers) {
        Udp_Send(peer, Wire(datagram), heard.from);
        const Received<NetAddress> received = Await([&] { return ipx_driver.receive_from(slot, buffer); });
        EXPECT_EQ(AsText(buffer).substr(0, received.size), payload);
        // The 3000 is taken off again, and the sender is filled in even when the payload is
        // refused.
        EXPECT_EQ(received.from.port, port);
    }
}

// Slot 0 is already taken when the loop starts, so slots 1 to 17 make eighteen. One more request
// gets NO_SOCKET rather than an error, and a freed slot is handed out again.
TEST_F(LanDriver, IpxHasEighteenSockets) {
    for (int slot = 1; slot < 18; slot++)
        EXPECT_EQ(ipx_driver.create_socket(0), slot);
    EXPECT_EQ(ipx_driver.create_socket(0), NO_SOCKET);
    ipx_driver.destroy_socket(5);
    EXPECT_EQ(ipx_driver.create_socket(0), 5);
}

// One number can serve both drivers, since IPX adds its 3000; only the second socket of the same
// driver collides.
TEST_F(LanDriver, APortInUseIsFatal) {
    const int port = FreePort();
    udp_driver.create_socket(port);
    ipx_driver.create_socket(port);
    EXPECT_EQ(ErrorText<FatalError>([&] { udp_driver.create_socket(port); }),
              "Unable to bind to 127.1.2.20:" + std::to_string(port));
    EXPECT_EQ(ErrorText<FatalError>([&] { ipx_driver.create_socket(port); }), "Winsock IPX bind failed\n");
}

// Listening shows others where to find this machine, which nothing before needed to know.
TEST(LanAddressText, IsAsGivenUntilTheEngineListens) {
    const std::string port = std::to_string(FreePort()), machine = Dotted(Sys_InterfaceAddress());
    const struct {
        std::vector<std::string> args;
        std::string given, listening;
    } cases[] = {
        {{"-port", port}, "INADDR_ANY", machine},
        {{"-port", port, "-ip", "127.1"}, "127.1", "127.1"},
    };
    for (const auto& test : cases) {
        CoreFixture core(test.args);
        NET_Init();
        EXPECT_EQ(net_tcpip_address, test.given);
        core.Run("listen 1");
        EXPECT_EQ(net_tcpip_address, test.listening);
        EXPECT_NE(udp_driver.accept_socket, NO_SOCKET);
        // Frees the port, which the next case binds again.
        NET_Stop();
    }
}

TEST(LanAddressText, IsLookedUpToCompleteAnAddress) {
    const CoreFixture core;
    NET_Init();
    const uint32_t machine = Sys_InterfaceAddress();
    const std::optional<NetAddress> address = udp_driver.lookup_host_address("5");
    ASSERT_TRUE(address);
    EXPECT_EQ(udp_driver.format_address(*address), Dotted((machine & ~0xFFu) | 5) + ":26000");
    EXPECT_EQ(net_tcpip_address, Dotted(machine));
    NET_Stop();
}

// Each COM_SetupArgs call replaces the switches before the next check. A switch at the end of the
// line has no value to read, and 400 is too large for one part of an address.
TEST(LanSwitches, BadOnesAreFatal) {
    const CoreFixture core;
    COM_SetupArgs({"-port"});
    EXPECT_EQ(ErrorText<FatalError>(NET_Init), "NET_Init: you must specify a number after -port");
    COM_SetupArgs({"-ip"});
    EXPECT_EQ(ErrorText<FatalError>(Lan_BindAddress), "NET_Init: you must specify an IP address after -ip");
    COM_SetupArgs({"-ip", "1.2.3.400"});
    EXPECT_EQ(ErrorText<FatalError>(Lan_BindAddress), "1.2.3.400 is not a valid IP address");
}

} // namespace
