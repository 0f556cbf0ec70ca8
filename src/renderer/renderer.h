// The 3D renderer: its start-up, the start of a level, and the drawing of the view.
#pragma once

// Registers the renderer's cvars and commands, and reserves its textures. Needs the GL context.
void R_SetupRenderer();

// Prepares cl.world_model and the precached models for drawing. First runs the level's settings file and whatever
// else waits in the command buffer; when that ends or replaces the level, nothing is prepared and the result is false.
[[nodiscard]] bool R_BeginMap();

// Draws what view_def shows into its rectangle. It sets the viewport and both matrices and leaves them so; fog and
// culling are off again afterwards.
void R_RenderView();
