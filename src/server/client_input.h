// What the clients send.
#pragma once

// Reads every waiting message of every client, and applies the moves of those in the game. A client that sends
// nonsense, says goodbye or has lost its connection is removed.
void SV_ServiceClients();
