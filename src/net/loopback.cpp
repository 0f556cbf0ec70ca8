// The loopback driver: a client and a server in one process, each writing straight into the other's queue.
#include "core/byte_reader.h"
#include "core/console.h"
#include "core/host_state.h"
#include "net/driver.h"
#include "net/server_list.h"

#include <utility>

namespace {

// A queue holds frames: a type byte, a 16-bit length, a spare byte and the message, padded to four bytes.
constexpr int FRAME_HEADER_SIZE = 4;
// Joins a client and a server in one process through two pool records that point at each other by
// driver_data. Loop_Connect prepares both ends and leaves a pending mark, which Loop_AcceptNew
// takes to hand out the server's end once. Sending appends a frame to the other end's
// receive_buffer, and Loop_Receive removes frames from the front of its own. A reliable message
// clears the sender's canSend until the other end has read it.
enum FrameType { FRAME_RELIABLE = 1, FRAME_UNRELIABLE = 2 };

zsocket *loop_client = nullptr, *loop_server = nullptr;
bool loop_connect_pending = false;

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
int Loop_AlignTo4(int size) {
    return (size + 3) & ~3;
}

bool Loop_Start() {
    return !sys_dedicated_mode;
}

void Loop_FindHosts(bool) {
    const ServerSummary server = net_hooks.describe_server();
    // An entry without a LAN driver is the local server. The test keeps repeated searches from
    // listing it twice.
    const auto is_local = [](const ServerListEntry& entry) { return !entry.lan_driver; };
    if (server.active && std::none_of(server_list.begin(), server_list.end(), is_local))
        NET_ListServer({NET_IsUnnamed() ? "local" : hostname.text, server.level_name, "local", net_active_count,
                        server.player_room});
}

void Empty(zsocket& socket) {
    SZ_Reset(socket.receive_buffer);
    socket.canSend = true;
}

bool PrepareEnd(zsocket*& end, const char* name) {
    // An end that is still set from an earlier call is used again, so connecting anew does not
    // take a second record.
    if (!end && !(end = NET_AllocSocket(loopback_driver))) {
        Con_Write("Loop_Connect: no zsocket available\n");
        return false;
    }
    end->address_text = name;
    Empty(*end);
    return true;
}

zsocket* Loop_Connect(std::string_view host) {
    if (host != "local" || !PrepareEnd(loop_client, "localhost") || !PrepareEnd(loop_server, "LOCAL"))
        return nullptr;
    loop_client->driver_data = loop_server;
    loop_server->driver_data = loop_client;
    loop_connect_pending = true;
    return loop_client;
}

zsocket* Loop_AcceptNew() {
    if (!std::exchange(loop_connect_pending, false))
        return nullptr;
    // Whatever either end queued between connecting and accepting is discarded here, and both can
    // send again.
    Empty(*loop_client);
    Empty(*loop_server);
    return loop_server;
}

void Loop_CloseSocket(zsocket& socket) {
    // Tells the other end that its peer is gone: its sends fail from now on, though it can still
    // read what is queued.
    if (socket.driver_data)
        socket.driver_data->driver_data = nullptr;
    (&socket == loop_client ? loop_client : loop_server) = nullptr;
    loop_connect_pending = false;
}

bool Enqueue(zsocket& receiver, FrameType type, ByteSpan message) {
    sizebuf& queue = receiver.receive_buffer;
    if (FRAME_HEADER_SIZE + std::ssize(message) > queue.Room())
        return false;
    SZ_PutByte(queue, type);
    SZ_PutShort(queue, static_cast<int>(message.size()));
    SZ_PutByte(queue, 0);
    SZ_AppendBytes(queue, message);
    // The next frame has to start at a multiple of four. A message of 5 bytes fills 9 with its
    // header, and the queue grows by 12.
    queue.length = Loop_AlignTo4(queue.length);
    return true;
}

NetResult Loop_Receive(zsocket& socket) {
    sizebuf& queue = socket.receive_buffer;
    if (queue.length == 0)
        return NetResult::Nothing;
    ByteReader frame(queue.Contents());
    const int type = frame.U8(), length = frame.U16();
    SZ_Reset(net_incoming);
    SZ_AppendBytes(net_incoming, frame.Slice(FRAME_HEADER_SIZE, length));

    // Skips the padding as well, by the same rounding that Enqueue used.
    const ByteSpan rest = queue.Contents().subspan(Loop_AlignTo4(FRAME_HEADER_SIZE + length));
    // The ranges may overlap. Copying forward is right because the bytes move toward the front.
    std::copy(rest.begin(), rest.end(), queue.storage.begin());
    queue.length = static_cast<int>(rest.size());
    if (type == FRAME_UNRELIABLE)
        return NetResult::Unreliable;
    // Reading the message serves as its acknowledgement and lets the sender send the next.
    if (socket.driver_data)
        socket.driver_data->canSend = true;
    return NetResult::Reliable;
}

bool Loop_SendMessage(zsocket& socket, ByteSpan message) {
    if (!socket.driver_data)
        return false;
    // A reliable message may not be lost, so a full queue is fatal here, while Loop_SendUnreliable
    // drops the message and still reports success.
    if (!Enqueue(*socket.driver_data, FRAME_RELIABLE, message))
        Sys_Fatal("Loop_SendMessage: overflow\n");
    socket.canSend = false;
    return true;
}

bool Loop_SendUnreliable(zsocket& socket, ByteSpan message) {
    if (socket.driver_data)
        Enqueue(*socket.driver_data, FRAME_UNRELIABLE, message);
    return socket.driver_data != nullptr;
}

bool Loop_ReliableReady(zsocket& socket) {
    return socket.driver_data && socket.canSend;
}

} // namespace

const NetworkDriver loopback_driver{
    .start = Loop_Start,
    .stop = [] {},
    .set_listening = [](bool) {},
    .find_hosts = Loop_FindHosts,
    .connect = Loop_Connect,
    .accept_new = Loop_AcceptNew,
    .refuse_new = [](std::string_view) {}, // only this process's own client comes this way
    .close_socket = Loop_CloseSocket,
    .receive = Loop_Receive,
    .send_reliable = Loop_SendMessage,
    .send_unreliable = Loop_SendUnreliable,
    .reliable_ready = Loop_ReliableReady,
};
