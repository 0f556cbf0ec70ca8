// Distance fog, and the zones whose values it blends toward.
#pragma once

// While zone_enable is on, moves the fog one step toward the zone's values; switches it off once they are reached.
void R_BlendFogZone();

// Hands the fog cvars to GL for whatever is drawn next.
void R_ApplyFog();

// The commands `loadzone`, `savezone`, `zone` and `auto2zone`.
void R_LoadZoneCommand();
void R_SaveZoneCommand();
void R_ZoneCommand();
void R_Auto2ZoneCommand();
