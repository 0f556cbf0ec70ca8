// Acts on what happens to the window, and decides when the game holds the mouse.
#pragma once

// Handles every pending event. A confirmed request to close the window leaves the program.
void Sys_DrainMessageQueue();

// Between frames: gives the processor away while the window is inactive or minimised.
void VID_IdleWhileInactive();

// Grabs or releases the mouse to suit the window's state and key_dest.
void VID_UpdateMouseOwner();
