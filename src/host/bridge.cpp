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

// The first word of the shared block. Its arguments follow; the reply replaces both.
enum class Request { TypeText = 2, ReadScreen = 3, GetLineCount = 4, SetLineCount = 5 };

constexpr size_t WORD_SIZE = 4;
constexpr size_t MIN_BLOCK_SIZE = 3 * WORD_SIZE;

int DescriptorAfter(std::string_view name) {
    return Com_ParseInt(COM_ArgAfter(name).value_or(""));
}

bool ConBridge_ReadScreen(ByteReader& arguments, sizebuf& reply) {
    const int first = arguments.I32(), last = arguments.I32();
    const std::optional<std::string> text = Terminal_ReadScreen(first, last);
    if (text)
        SZ_PutString(reply, text->substr(0, reply.Room() - 1));
    return text.has_value();
}

void Serve(std::span<uint8_t> block) {
    ByteReader arguments(block);
    sizebuf result{block.first(WORD_SIZE)}, reply{block.subspan(WORD_SIZE)};
    switch (static_cast<Request>(arguments.I32())) {
    case Request::TypeText: Terminal_Type(arguments.Name(arguments.Remaining())); return SZ_PutLong(result, true);
    case Request::ReadScreen: return SZ_PutLong(result, ConBridge_ReadScreen(arguments, reply));
    case Request::GetLineCount: SZ_PutLong(reply, Terminal_LineCount()); return SZ_PutLong(result, true);
    case Request::SetLineCount: return SZ_PutLong(result, Terminal_SetLineCount(arguments.I32()));
    }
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
    done_event = Sys_CreateEvent();
    if (done_event < 0) {
        Con_Write("Couldn't create heventDone\n");
        return;
    }
    try {
        thread = std::thread(ConBridge_ServiceThread, file, parent_event, child_event, done_event);
    } catch (const std::system_error&) {
        Con_Write("Couldn't create ZHOST thread\n");
    }
}

ConBridge::~ConBridge() {
    if (thread.joinable()) {
        Sys_SignalEvent(done_event);
        thread.join();
    }
    if (done_event >= 0)
        Sys_CloseEvent(done_event);
}
