// The console bridge.
#include "host/bridge.h"

#include "core/args.h"
#include "core/byte_reader.h"
#include "core/console.h"
#include "core/message.h"
#include "core/numbers.h"
#include "platform/shared_block.h"
#include "platform/terminal.h"

namespace {

// Lets a parent process drive the terminal through a shared block and a pair of events. The
// constructor takes the descriptors from the command line and starts a thread, which waits for the
// parent's event, opens the block, serves the request in it and signals the child event. The
// destructor signals the done event to end that wait, and joins the thread before it closes the
// event.
constexpr size_t WORD_SIZE = 4;
// Room for a request's number and the two integers that ConBridge_ReadScreen takes.
constexpr size_t MIN_BLOCK_SIZE = 3 * WORD_SIZE;

int DescriptorAfter(std::string_view name) {
    return Com_ParseInt(COM_ArgAfter(name).value_or(""));
}

bool ConBridge_TypeText(ByteReader& arguments, sizebuf&) {
    Terminal_Type(arguments.Name(arguments.Remaining()));
    return true;
}

bool ConBridge_ReadScreen(ByteReader& arguments, sizebuf& reply) {
    const int first = arguments.I32(), last = arguments.I32();
    const std::optional<std::string> text = Terminal_ReadScreen(first, last);
    // Longer text is cut to fit, with one byte kept back for the terminator.
    if (text)
        SZ_PutString(reply, text->substr(0, reply.Room() - 1));
    return text.has_value();
}

bool ConBridge_GetLineCount(ByteReader&, sizebuf& reply) {
    SZ_PutLong(reply, Terminal_LineCount());
    return true;
}

bool ConBridge_SetLineCount(ByteReader& arguments, sizebuf&) {
    return Terminal_SetLineCount(arguments.I32());
}

struct Request {
    int number;
    bool (*serve)(ByteReader& arguments, sizebuf& reply);
};

constexpr Request REQUESTS[] = {
    {2, ConBridge_TypeText}, {3, ConBridge_ReadScreen}, {4, ConBridge_GetLineCount}, {5, ConBridge_SetLineCount}};

// The block holds a request's number and then its arguments; whether it succeeded and the reply take their places.
void Serve(std::span<uint8_t> block) {
    ByteReader arguments(block);
    // Both buffers overlay the bytes that the arguments are read from, so a handler must take its
    // arguments before it writes a reply. The success word is written last, over the request's
    // number.
    sizebuf success{block.first(WORD_SIZE)}, reply{block.subspan(WORD_SIZE)};
    const int number = arguments.I32();
    for (const Request& request : REQUESTS)
        if (request.number == number)
            SZ_PutLong(success, request.serve(arguments, reply));
}

void ConBridge_ServiceThread(int file, int parent_event, int child_event, int done_event) {
    while (Sys_WaitForEvent(parent_event, done_event)) {
        const SharedBlock block(file);
        if (block.Contents().size() < MIN_BLOCK_SIZE)
            return Terminal_Write("Invalid hfileBuffer\n");
        Serve(block.Contents());
        Sys_SignalEvent(child_event);
    }
}

} // namespace

ConBridge::ConBridge() {
    const int file = DescriptorAfter("-HFILE");
    const int parent_event = DescriptorAfter("-HPARENT"), child_event = DescriptorAfter("-HCHILD");
    if (file == 0 || parent_event == 0 || child_event == 0)
        return;
    conbridge_done_event = Sys_CreateEvent();
    if (conbridge_done_event < 0) {
        Con_Write("Couldn't create heventDone\n");
        return;
    }
    try {
        thread = std::thread(ConBridge_ServiceThread, file, parent_event, child_event, conbridge_done_event);
    } catch (const std::system_error&) {
        // The thread stays unjoinable here, so the destructor skips the join and only closes the
        // event.
        Con_Write("Couldn't create ZHOST thread\n");
    }
}

ConBridge::~ConBridge() {
    if (thread.joinable()) {
        Sys_SignalEvent(conbridge_done_event);
        thread.join();
    }
    if (conbridge_done_event >= 0)
        Sys_CloseEvent(conbridge_done_event);
}
