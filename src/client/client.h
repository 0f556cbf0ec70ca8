// The client: its start-up, its connection to a server, and its two steps of the host's frame.
#pragma once

#include "world/client_state.h"

// Registers the client's cvars and commands.
void CL_Setup();

// Forgets the level. Unless a local server runs, its memory is freed too. What the player has said and the server
// has not been sent yet stays queued; the answers to the last level's sign-on do not.
void CL_ResetState();

// Closes any connection and opens one to `host`; failure is a Host_Error. Nothing when dedicated or playing a demo.
void CL_EstablishConnection(std::string_view host);

// Ends a demo or a connection, and with a connection the local server. Keys go to the console from then on.
void CL_CloseConnection();

// The `disconnect` command: also ends a local server that has no connection, and the loading screen.
void CL_DisconnectCommand();

// Queues the answer to the sign-on stage just reached.
void CL_SignonReply();

// Reads every waiting message, and builds the frame's visible entities.
void CL_ReadFromServer();

// Sends the move and the queued reliable message. Nothing unless connected. Out of the game, where there are no
// moves, an empty message every few seconds tells the server that the client is still there.
void CL_WriteToServer();

// Queues the current command line for the server. It is also the `cmd` command.
void Cmd_SendToServer();
