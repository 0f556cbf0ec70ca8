// The smoothing of an alias entity between updates: where it stands, and which two poses it is between.
// Each call moves the entity's remembered state on to the present.
#pragma once

#include "core/vec3.h"

struct AliasHeader;
struct ClientEntity;

struct Placement {
    Vec3 origin, angles;
};

// Glides to each new origin and each new set of angles in a tenth of a second.
Placement R_EntityTransformLerped(ClientEntity& entity, Placement goal);

struct PoseBlend {
    int from = 0, to = 0;
    float fraction = 0;
    float shadow_fraction = 0; // an MDL's shadow follows real time, whatever slowmo and pause do
};

// The poses are always the model's own: a new model starts afresh, and a frame that it lacks is frame 0.
PoseBlend R_BlendPoses(ClientEntity& entity, const AliasHeader& header);
