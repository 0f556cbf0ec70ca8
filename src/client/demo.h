// Demos: the server's messages, recorded with the view angles and played back in place of the network.
#pragma once

#include "net/net.h"

// Puts the next message into net_incoming: from the demo, when its time has come, or from the network.
NetResult CL_GetMessage();

// The commands `record`, `stop`, `playdemo` and `timedemo`.
void CL_RecordCommand();
void CL_StopRecordCommand();
void CL_PlaydemoCommand();
void CL_TimedemoCommand();

// Completes the file. Nothing unless recording.
void CL_EndDemoRecording();

// Leaves the client disconnected, and reports a timed demo. Nothing unless playing back.
void CL_EndDemoPlayback();

// Queues the next demo of the loop, unless the loop is stopped.
void CL_PlayNextDemo();
