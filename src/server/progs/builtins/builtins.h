// The engine's routines that game logic calls by number. builtins/call.h says how they take and give values.
#pragma once

#include <array>

using BuiltinFunction = void (*)();

constexpr int NUM_BUILTINS = 120;
// The length is part of the type, so the definition has to agree with NUM_BUILTINS. One signature
// fits all entries because parameters and results pass through `progs_globals`, not through C++
// arguments.
extern const std::array<BuiltinFunction, NUM_BUILTINS> builtin_table;

// Closes every file that the game logic left open.
void PR_CloseFiles();

// system.cpp
void PF_Unimplemented();
void PF_ServerError();
void PF_ObjectError();
void PF_DebugBreak();
void PF_DeveloperPrint();
void PF_DumpAllEntities();
void PF_DumpEntity();
void PF_StatementTraceOn();
void PF_StatementTraceOff();
void PF_precache_sound();
void PF_precache_model();
void PF_PrecacheFileName();
void PF_ReadCvar();
void PF_CvarString();
void PF_WriteCvar();
void PF_QueueConsoleText();
void PF_RequestLevelChange();
void PF_LoadSpawnParms();
void PF_SetNumberedGlobal();
void PF_CheckExtension();

// math.cpp
void PF_AnglesToVectors();
void PF_UnitVector();
void PF_VectorLength();
void PF_VectorYaw();
void PF_VectorAngles();
void PF_NormalizeAngle();
void PF_RoundNearest();
void PF_RoundDown();
void PF_RoundUp();
void PF_AbsoluteValue();
void PF_RandomFraction();
void PF_RandomVector();

// text.cpp
void PF_FloatToString();
void PF_VectorToString();
void PF_StringToFloat();
void PF_StringToVector();
void PF_ScanVectorStub();
void PF_StringKeep();
void PF_StringRelease();
void PF_StringLength();
void PF_StringJoin();
void PF_StringSlice();
void PF_StringHasPrefix();
void PF_StringVertical();

// entities.cpp
void PF_NewEntity();
void PF_FreeEntity();
void PF_PlaceEntity();
void PF_SetBounds();
void PF_AssignModel();
void PF_MakeStaticEntity();
void PF_NextEntity();
void PF_Find();
void PF_EntitiesInRadius();
void PF_CountEntities();
void PF_StepMove();
void PF_StepToGoal();
void PF_TurnTowardIdealYaw();
void PF_DropToGround();
void PF_OnSolidGround();

// sight.cpp
void PF_TraceSegment();
void PF_ContentsAt();
void PF_PickVisibleClient();
void PF_EntityVisibleFrom();
void PF_EntityVisibleToSelf();
void PF_AutoAim();
void PF_RadiusDamage();

// messages.cpp
void PF_PrintToAll();
void PF_PrintToClient();
void PF_CenterPrintToClient();
void PF_StuffToClient();
void PF_ClientExec();
void PF_EntitySound();
void PF_StartAmbientSound();
void PF_SpawnParticles();
void PF_SetLightStyle();
void PF_MsgByte();
void PF_MsgChar();
void PF_MsgShort();
void PF_MsgLong();
void PF_MsgCoord();
void PF_MsgAngle();
void PF_MsgString();
void PF_MsgEntity();

// effects.cpp
void PF_ShowPictureAll();
void PF_HidePictureAll();
void PF_MovePictureAll();
void PF_ChangePictureAll();
// The four that end in To take the client after the picture's own parameters and append to that
// client's message, where the All ones append to the datagram. When the datagram is full they send
// nothing.
void PF_ShowPictureTo();
void PF_HidePictureTo();
void PF_MovePictureTo();
void PF_ChangePictureTo();
void PF_StaticEffect();
// Parameter 0 picks the effect and so decides which others are read. A type that isn't handled
// sends nothing and leaves a console line.
void PF_TempEffect();

// files.cpp
void PF_FileOpen();
void PF_FileClose();
// A blank line gives the same false empty string as the end of the file or a handle that isn't
// open.
void PF_FileReadLine();
// Joins the parameters from 1 on, cut at MAX_JOINED_TEXT characters.
void PF_FileWriteText();
// Gives the text "error" when the file is missing or empty, or the section ends without the key.
void PF_ReadSectionValue();
void PF_LoadSearchFile();
// Searches what PF_LoadSearchFile last read. The result points into that buffer, so the next load
// changes the text under it.
void PF_SearchLoadedFile();
