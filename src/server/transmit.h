// What the clients are sent at the end of every tick.
#pragma once

#include "server/server.h"

// A frame to each client in the game, its reliable message to each that can take one, and keep-alives to those that
// wait. Then the entities are made ready for the next frame. Between levels only the messages, and keep-alives to all
// but the host's own client.
void SV_TransmitToClients();

// The three columns of the scoreboard, for one slot.
void SV_WriteName(sizebuf& out, const ClientSlot& slot);
void SV_WriteFrags(sizebuf& out, const ClientSlot& slot);
void SV_WriteColors(sizebuf& out, const ClientSlot& slot);
