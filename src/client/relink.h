// Turns the last two server messages into this frame's entities.
#pragma once

// Interpolates the entities, starts their lights and trails, and rebuilds visible_entities.
void CL_LinkVisibleEntities();
