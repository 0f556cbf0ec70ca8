// The engine's routines as game logic calls them. To call a slot with other types: `Builtin<String(String)>{19}("a")`.
#pragma once

#include "formats/program/values.h"

namespace formats::progs::builtin {

// Gives engine routines typed constants that game logic calls like functions, each holding the
// number of its slot in the engine's table. The signature fixes how the arguments and the result
// are read. Emitter::Call places argument i at ParameterWord(i) and the result comes back in
// RETURN_WORD, while the linker records slot n as first statement -n. The numbers are therefore a
// contract with the engine and cannot be closed up: 5 and 33, for instance, have no constant here.
constexpr Builtin<void(Vector angles)> AnglesToVectors{1};
// Relinks the entity into the world as well as moving it, which a plain store to its origin field
// would not do. The entity travels in word 4 and the origin in words 7 to 9.
constexpr Builtin<void(Entity, Vector origin)> PlaceEntity{2};
constexpr Builtin<void(Entity, String model)> AssignModel{3};
// Both corners are relative to the entity's origin, not positions in the map.
constexpr Builtin<void(Entity, Vector mins, Vector maxs)> SetBounds{4};
constexpr Builtin<void()> DebugBreak{6};
constexpr Builtin<Float()> RandomFraction{7};
// A sound on a non-zero channel replaces the one that the same entity is playing there; channel 0
// takes a free one. Volume runs from 0 to 1.
constexpr Builtin<void(Entity, Float channel, String sample, Float volume, Float attenuation)> EntitySound{8};
constexpr Builtin<Vector(Vector)> UnitVector{9};
constexpr OpenBuiltin<void(String)> ServerError{10};
constexpr OpenBuiltin<void(String)> ObjectError{11};
constexpr Builtin<Float(Vector)> VectorLength{12};
constexpr Builtin<Float(Vector)> VectorYaw{13};
constexpr Builtin<Entity()> NewEntity{14};
constexpr Builtin<void(Entity)> FreeEntity{15};
// Returns nothing: the outcome is left in the system's trace globals. The next trace overwrites
// them, so copy out what is needed before tracing again.
constexpr Builtin<void(Vector start, Vector end, Float no_monsters, Entity ignore)> TraceSegment{16};
constexpr Builtin<Entity()> PickVisibleClient{17};
// Passing the last result back as `after` continues the search, which ends when the world entity
// is returned. A constant field argument is the field's word offset, as Linker::Bits gives it.
constexpr Builtin<Entity(Entity after, FieldValue, String text)> Find{18};
// Declared without a result because callers seldom need one; a call through
// Builtin<String(String)>{19} gets the name back.
constexpr Builtin<void(String)> PrecacheSound{19};
constexpr Builtin<void(String)> PrecacheModel{20};
constexpr Builtin<void(Entity client, String)> StuffToClient{21};
// Returns the first entity found; the others hang from it through the `chain` field, so a second
// search made while walking the list can relink it.
constexpr Builtin<Entity(Vector origin, Float radius)> EntitiesInRadius{22};
constexpr OpenBuiltin<void(String)> PrintToAll{23};
constexpr OpenBuiltin<void(Entity client, String)> PrintToClient{24};
constexpr OpenBuiltin<void(String)> DeveloperPrint{25};
constexpr Builtin<String(Float)> FloatToString{26};
constexpr Builtin<String(Vector)> VectorToString{27};
constexpr Builtin<void()> DumpAllEntities{28};
constexpr Builtin<void()> StatementTraceOn{29};
constexpr Builtin<void()> StatementTraceOff{30};
constexpr Builtin<void(Entity)> DumpEntity{31};
// Moves `self`, which is why no entity is passed. The yaw is in degrees, and the result tells
// whether the step was made.
constexpr Builtin<Float(Float yaw, Float distance)> StepMove{32};
constexpr Builtin<Float()> DropToGround{34};
constexpr Builtin<void(Float style, String pattern)> SetLightStyle{35};
constexpr Builtin<Float(Float)> RoundNearest{36};
constexpr Builtin<Float(Float)> RoundDown{37};
constexpr Builtin<Float(Float)> RoundUp{38};
constexpr Builtin<Float(Entity)> OnSolidGround{40};
constexpr Builtin<Float(Vector)> ContentsAt{41};
constexpr Builtin<Float(Float)> AbsoluteValue{43};
constexpr Builtin<Vector(Entity shooter, Float speed)> AutoAim{44};
constexpr Builtin<Float(String name)> ReadCvar{45};
constexpr Builtin<void(String)> QueueConsoleText{46};
constexpr Builtin<Entity(Entity after)> NextEntity{47};
constexpr Builtin<void(Vector origin, Vector direction, Float color, Float count)> SpawnParticles{48};
// Takes its input from the fields of `self`, the ideal yaw and the turning speed, so set them
// before the call.
constexpr Builtin<void()> TurnTowardIdealYaw{49};
constexpr Builtin<Vector(Vector)> VectorAngles{51};
// The destination is a Destination value passed as a float, from 0 for Datagram to 3 for Signon.
// One message is usually several of these calls, and their order and widths must match what the
// client reads.
constexpr Builtin<void(Float destination, Float)> MsgByte{52};
constexpr Builtin<void(Float destination, Float)> MsgChar{53};
constexpr Builtin<void(Float destination, Float)> MsgShort{54};
constexpr Builtin<void(Float destination, Float)> MsgLong{55};
constexpr Builtin<void(Float destination, Float)> MsgCoord{56};
constexpr Builtin<void(Float destination, Float)> MsgAngle{57};
constexpr Builtin<void(Float destination, String)> MsgString{58};
constexpr Builtin<void(Float destination, Entity)> MsgEntity{59};
constexpr Builtin<void(Float distance)> StepToGoal{67};
constexpr Builtin<String(String)> PrecacheFileName{68};
constexpr Builtin<void(Entity)> MakeStaticEntity{69};
constexpr Builtin<void(String map)> RequestLevelChange{70};
constexpr Builtin<void(String name, String value)> WriteCvar{72};
constexpr OpenBuiltin<void(Entity client, String)> CenterPrintToClient{73};
constexpr Builtin<void(Vector origin, String sample, Float volume, Float attenuation)> StartAmbientSound{74};
constexpr Builtin<String(String)> PrecacheModel2{75};
constexpr Builtin<String(String)> PrecacheSound2{76};
constexpr Builtin<String(String)> PrecacheFileName2{77};
constexpr Builtin<void(Entity client)> LoadSpawnParms{78};

// The engine's own additions to the standard set.
constexpr Builtin<String(String)> StringKeep{79};
constexpr Builtin<void(String)> StringRelease{80};
constexpr Builtin<Float(String)> StringLength{81};
constexpr OpenBuiltin<String(String)> StringJoin{82};
constexpr Builtin<String(String, Float start, Float length)> StringSlice{83};
constexpr Builtin<Float(String)> StringToFloat{84};
constexpr Builtin<Vector(String)> StringToVector{85};
// The Float it returns is the handle that FileClose, FileReadLine and FileWriteText take.
constexpr Builtin<Float(String name, Float mode)> FileOpen{86};
constexpr Builtin<void(Float handle)> FileClose{87};
constexpr Builtin<String(Float handle)> FileReadLine{88};
constexpr OpenBuiltin<void(Float handle, String)> FileWriteText{89};
constexpr Builtin<Vector()> RandomVector{90};
constexpr Builtin<Float(Float mode)> CountEntities{91};
constexpr Builtin<Float(String, String prefix)> StringHasPrefix{92};
constexpr Builtin<Vector(String, String format)> ScanVectorStub{93};
constexpr Builtin<String(String)> StringVertical{94};
constexpr Builtin<Float(String name, Float number, String value)> SetNumberedGlobal{95};
constexpr Builtin<void(Entity client, String)> ClientExec{96};
constexpr Builtin<String(String name)> CvarString{97};
constexpr Builtin<Float(String name)> CheckExtension{99};
constexpr Builtin<Float(Entity target, Entity viewer)> EntityVisibleFrom{100};
constexpr Builtin<Float(Entity target)> EntityVisibleToSelf{101};
constexpr Builtin<Float(Float)> NormalizeAngle{102};
// The fourth argument must still be passed, since it keeps function_index in its place at
// ParameterWord(4), word 16. That index is a float: a FunctionNumber node makes the linker store
// function 5 as 5.0, not as the integer 5.
constexpr Builtin<void(Entity inflictor, Entity attacker, Float damage, Entity unused, Float function_index)>
    RadiusDamage{103};
constexpr Builtin<void(String name, String picture, Float x, Float y, Float alignment)> ShowPictureAll{104};
constexpr Builtin<void(String name)> HidePictureAll{105};
constexpr Builtin<void(String name, Float x, Float y, Float alignment)> MovePictureAll{106};
constexpr Builtin<void(String name, String picture)> ChangePictureAll{107};
// The client comes after the arguments shared with ShowPictureAll, so those keep their words and
// the client lands in ParameterWord(5), word 19.
constexpr Builtin<void(String name, String picture, Float x, Float y, Float alignment, Entity client)> ShowPictureTo{
    108};
constexpr Builtin<void(String name, Entity client)> HidePictureTo{109};
constexpr Builtin<void(String name, Float x, Float y, Float alignment, Entity client)> MovePictureTo{110};
constexpr Builtin<void(String name, String picture, Entity client)> ChangePictureTo{111};
constexpr Builtin<String(String file, String section, String key)> ReadSectionValue{112};
// Uses all eight parameters that a call can carry (MAX_PARAMETERS), so nothing can be added to it.
constexpr Builtin<void(Vector origin, Vector direction, Float unused, Float kind, Float life_mode, Float seconds,
                       Float intensity, Float parameter)>
    StaticEffect{113};
constexpr Builtin<void(String file)> LoadSearchFile{114};
constexpr Builtin<String(String)> SearchLoadedFile{115};
constexpr OpenBuiltin<void(Float type, Vector origin)> TempEffect{116};

} // namespace formats::progs::builtin
