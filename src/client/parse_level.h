// The level's information message, and the loading that it starts.
#pragma once

// Reads svc_serverinfo and loads the level; a level that is refused is a Host_Error. False when a command that ran
// meanwhile ended or replaced the connection: the rest of the message is then void.
[[nodiscard]] bool CL_ReadServerInfo();
