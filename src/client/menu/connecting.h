// Joining a game from a menu screen, which comes back with the reason when that fails.
#pragma once

#include <string_view>

// Closes the menu and queues the connection; Menu_ReturnAfterFailure reopens the screen that was showing.
void Menu_Connect(std::string_view address);

// The reason for the last failure, if there is one, at the foot of the screen.
void Menu_DrawFailure(int x);
void Menu_ForgetFailure();

// Called by the network when a connection that Menu_Connect queued has failed.
void Menu_ReturnAfterFailure();
