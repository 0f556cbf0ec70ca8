// The numbers that game logic stores in the system's fields and hands to builtins. Most are the engine's own.
#pragma once

#include "resources/brush.h"
#include "server/collision.h"
#include "server/progs/field_values.h"
#include "world/protocol.h"

namespace formats::progs {

// Where the message builtins write.
enum class Destination { Datagram, MessageEntity, Reliable, Signon };

} // namespace formats::progs
