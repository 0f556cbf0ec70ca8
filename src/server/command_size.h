// Where the commands of a message end, so that what the game logic wrote byte by byte can be sent in several parts.
#pragma once

#include "core/bytes.h"

// As many whole commands from the front as fit into `limit` bytes, but at least one. A command that is incomplete, or
// that game logic has no reason to write, cannot be measured: it is taken to reach to the end.
ByteSpan SV_LeadingCommands(ByteSpan commands, int limit);
