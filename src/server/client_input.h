// What the clients send.
#pragma once

// Reads every waiting message of every client, and applies the moves of those in the game. A client that sends
// nonsense, says goodbye or has lost its connection is removed. Between levels a command that needs a level is
// answered that none is running.
void SV_ServiceClients();

// Whether the client's message in net_incoming holds its goodbye. The rest is read past and not acted on, as while
// the server waits for its clients to hear of a level change.
bool SV_SaysGoodbye();
