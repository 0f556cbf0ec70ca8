// The physics frame.
#pragma once

// Lets every entity think when that is due and move by its movement type, and advances the server's time by
// host_frame_seconds.
void SV_Physics();
