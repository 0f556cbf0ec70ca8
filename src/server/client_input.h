// What the clients send.
#pragma once

// Reads every waiting message of every client, and applies the moves of those in the game. A client that sends
// nonsense, says goodbye or has lost its connection is removed. Between levels a command that needs a level is
// answered that none is running.
void SV_ServiceClients();
