// Model beams, and the one-frame entities that they and the grass are made of.
#pragma once

struct ClientEntity;
struct Model;

enum BeamFlag { BEAM_JITTER = 0x1, BEAM_SHORT_STEPS = 0x2, BEAM_NO_ROLL = 0x4 };

// These read a beam's payload, and show the beam for 0.2 s in place of its entity's last one.
void CL_ReadBeam(Model& model);
void CL_ReadNamedBeam(); // with flags and a model name; a missing model is a Host_Error

// A cleared entity among the visible ones, until the next CL_UpdateBeams. Null when there is no room.
ClientEntity* CL_AllocTempEntity();

// Once a frame, after the relink: lays out the beams and runs the timed emitters.
void CL_UpdateBeams();

void CL_ClearBeams();
