// The camera: bobbing, rolling, kicks, sway, stair smoothing, the weapon in front of it, and the drift of its pitch.
#pragma once

// Registers the view's cvars and commands; on a dedicated server too.
void V_Setup();

// Places the camera and draws the 3D view.
void V_Render();

// Sets view_def's origin and angles, and cl.view_model, for a game in progress.
void V_ComputeView();

// Reads the payload of svc_damage.
void V_ReadDamageMessage();

// Called by whatever is holding the pitch where the player wants it.
void V_HaltPitchDrift();
