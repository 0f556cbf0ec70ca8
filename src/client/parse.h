// Reads the server's messages. Whatever they hold, the worst outcome is a Host_Error.
#pragma once

// Acts on every command in net_incoming.
void CL_ParseServerMessage();
