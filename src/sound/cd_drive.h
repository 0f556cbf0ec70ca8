// A CD drive whose disc is the folder "cd" of the game directory: "track01.wav" and so on. A missing number is a data
// track. The drive plays as its sound is read from it.
#pragma once

#include "platform/audio.h"

// The door is closed, and the folder holds something.
bool CdDrive_IsReady();

// The highest track number; 0 when the drive is not ready or the disc has no music.
int CdDrive_TrackCount();

bool CdDrive_IsAudioTrack(int track);

// Plays one whole track. False when it cannot be read.
bool CdDrive_Play(int track);
void CdDrive_Stop();
void CdDrive_SetPaused(bool paused);
void CdDrive_SetDoorOpen(bool open);

// Fills `frames` with the music that comes next, at that rate; with silence when nothing plays.
void CdDrive_Read(std::span<AudioFrame> frames, int rate);

// Plays on unheard.
void CdDrive_Skip(double seconds);

// How the last track ended, told once.
enum class CdNotification { None, Finished, Failed };
CdNotification CdDrive_TakeNotification();
