// Music from the tracks of a CD.
#pragma once

// Registers `cd`.
void CDAudio_Init();
void CDAudio_Shutdown();

// The track that is already playing goes on undisturbed.
void CDAudio_StartTrack(int track, bool looping);

// Once a frame: follows bgmvolume, any change of which switches the music on or off, and the end of a track.
void CDAudio_FollowVolume();
