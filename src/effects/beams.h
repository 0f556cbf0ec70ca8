// Beams: lightning and the like, drawn as chains of one-frame entities.
#pragma once

struct Model;

enum BeamFlag { BEAM_JITTER = 0x1, BEAM_SHORT_STEPS = 0x2, BEAM_NO_ROLL = 0x4 };

// These read a beam's payload, and show the beam for 0.2 s in place of its entity's last one.
void CL_ReadBeam(Model& model);
void CL_ReadNamedBeam(); // with flags and a model name; a missing model is a Host_Error

// Once a frame, after the relink: lays out the beams and runs the timed emitters.
void CL_UpdateBeams();

void CL_ClearBeams();
