// The numbers of the game protocol, which the server writes and the client reads, and the other way round.
#pragma once

#include "core/vec3.h"

constexpr int PROTOCOL_VERSION = 15;

constexpr int MAX_MSGLEN = 8000; // a reliable message, and a frame of a demo
constexpr int MAX_EDICTS = 2048;
constexpr int MAX_CLIENTS = 64;
constexpr int MAX_MODELS = 256; // index 0 means none
constexpr int MAX_SOUNDS = 256;
constexpr int MAX_LIGHTSTYLES = 64;

// How far a client has got into a level. The server announces the middle three with svc_signonnum.
enum SignonStage {
    SIGNON_NONE,
    SIGNON_LEVEL,     // it has the level's information, and answers "prespawn"
    SIGNON_BASELINES, // and the baselines and static things; it answers "spawn"
    SIGNON_SPAWNED,   // and its player; it answers "begin"
    SIGNON_COMPLETE,  // the first entity update has arrived
};

enum ServerCommand {
    svc_nop = 1,
    svc_disconnect = 2,
    svc_updatestat = 3,
    svc_version = 4,
    svc_setview = 5,
    svc_sound = 6,
    svc_time = 7,
    svc_print = 8,
    svc_stufftext = 9,
    svc_setangle = 10,
    svc_serverinfo = 11,
    svc_lightstyle = 12,
    svc_updatename = 13,
    svc_updatefrags = 14,
    svc_clientdata = 15,
    svc_stopsound = 16,
    svc_updatecolors = 17,
    svc_particle = 18,
    svc_damage = 19,
    svc_spawnstatic = 20,
    svc_spawnbaseline = 22,
    svc_temp_entity = 23,
    svc_setpause = 24,
    svc_signonnum = 25,
    svc_centerprint = 26,
    svc_killedmonster = 27,
    svc_foundsecret = 28,
    svc_spawnstaticsound = 29,
    svc_intermission = 30,
    svc_finale = 31,
    svc_cdtrack = 32,
    svc_sellscreen = 33,
    svc_cutscene = 34,
    svc_showlmp = 35,
    svc_hidelmp = 36,
    svc_skybox = 37,
    svc_changefov = 38,
    svc_rexec = 39,
    svc_showlmp2 = 41,
    svc_showlmp3 = 42,
    svc_movelmp = 43,
    svc_updatelmp = 44,
    svc_spawnstatic2 = 45,
};

enum ClientCommand { clc_nop = 1, clc_disconnect = 2, clc_movement = 3, clc_stringcommand = 4 };

enum MoveButton { BUTTON_ATTACK = 0x1, BUTTON_JUMP = 0x2 };

// The mask of an entity update. A field that is absent has its baseline value.
enum UpdateBit {
    UPDATE_SECOND_BYTE = 0x1,
    UPDATE_ORIGIN_X = 0x2,
    UPDATE_ORIGIN_Y = 0x4,
    UPDATE_ORIGIN_Z = 0x8,
    UPDATE_YAW = 0x10,
    UPDATE_NO_LERP = 0x20,
    UPDATE_FRAME = 0x40,
    UPDATE_MARKER = 0x80, // tells an update from a command
    UPDATE_PITCH = 0x100,
    UPDATE_ROLL = 0x200,
    UPDATE_MODEL = 0x400,
    UPDATE_COLORMAP = 0x800,
    UPDATE_SKIN = 0x1000,
    UPDATE_EFFECTS = 0x2000,
    UPDATE_LONG_NUMBER = 0x4000,
};
constexpr int UPDATE_ORIGIN_BITS[] = {UPDATE_ORIGIN_X, UPDATE_ORIGIN_Y, UPDATE_ORIGIN_Z};
constexpr int UPDATE_ANGLE_BITS[] = {UPDATE_PITCH, UPDATE_YAW, UPDATE_ROLL};

// The mask of svc_clientdata.
enum PlayerStateBit {
    STATE_VIEW_HEIGHT = 0x1,
    STATE_IDEAL_PITCH = 0x2,
    STATE_PUNCH = 0x4,     // shifted left by the axis
    STATE_VELOCITY = 0x20, // likewise
    STATE_ITEMS = 0x200,
    STATE_ON_GROUND = 0x400,
    STATE_IN_WATER = 0x800,
    STATE_WEAPON_FRAME = 0x1000,
    STATE_ARMOR = 0x2000,
    STATE_WEAPON = 0x4000,
};
constexpr int DEFAULT_VIEW_HEIGHT = 22;
constexpr int VELOCITY_UNIT = 16;

// The mask of svc_sound.
enum SoundBit { SOUND_HAS_VOLUME = 0x1, SOUND_HAS_ATTENUATION = 0x2 };
constexpr int DEFAULT_SOUND_VOLUME = 255;
constexpr float DEFAULT_SOUND_ATTENUATION = 1;
constexpr int ATTENUATION_STEPS = 64;
constexpr int SOUND_CHANNELS_PER_ENTITY = 8;

// In the place of a screen picture, the coordinate that stands for the middle on an axis that its anchor centres.
constexpr float PICTURE_MIDDLE = 8000;

enum GameType { GAME_COOP = 0, GAME_DEATHMATCH = 1 };

enum Stat {
    STAT_HEALTH = 0,
    STAT_FRAGS = 1,
    STAT_WEAPON = 2, // its model
    STAT_AMMO = 3,
    STAT_ARMOR = 4,
    STAT_WEAPON_FRAME = 5,
    STAT_SHELLS = 6,
    STAT_NAILS = 7,
    STAT_ROCKETS = 8,
    STAT_CELLS = 9,
    STAT_ACTIVE_WEAPON = 10, // an item bit
    STAT_TOTAL_SECRETS = 11,
    STAT_TOTAL_MONSTERS = 12,
    STAT_SECRETS = 13,
    STAT_MONSTERS = 14,
    MAX_STATS = 32,
};

// The numbers of the item bits that have rules of their own.
enum ItemBit {
    BIT_GRENADES = 4,
    BIT_CINDRATH_MINES = 16,
    BIT_INVISIBILITY = 19,
    BIT_INVULNERABILITY = 20,
    BIT_SUIT = 21,
    BIT_QUAD = 22,
};

enum EntityEffect {
    EF_AURA = 0x1,
    EF_MUZZLE = 0x2,
    EF_BRIGHT = 0x4,
    EF_DIM = 0x8,
    EF_BLUEFLAME = 0x20,
    EF_FIRETRAIL = 0x40,
    EF_FLAMEJET = 0x80,
};

enum TempEntityType {
    TE_SPIKEHIT = 0,
    TE_SUPERSPIKEHIT = 1,
    TE_BULLETHIT = 2,
    TE_BLAST = 3,
    TE_TARBLAST = 4,
    TE_BOLT1 = 5,
    TE_BOLT2 = 6,
    TE_WIZARDHIT = 7,
    TE_KNIGHTHIT = 8,
    TE_BOLT3 = 9,
    TE_LAVABURST = 10,
    TE_TELEPORTBURST = 11,
    TE_COLORBLAST = 12,
    TE_BEAMMODEL = 13,
    TE_SNOW = 14,
    TE_RAIN = 15,
    TE_HITSOUND = 16,
    TE_RAILSPIRAL = 17,
    TE_CUSTOMFX = 18,
    TE_EXPLOSIONSMALL = 19,
    TE_EXPLOSIONSMALL2 = 20,
    TE_EXPLOSIONSMALL3 = 21,
    TE_ALIENEXPLOSION = 22,
    TE_TRAILS = 46,
    TE_LIGHTNING4 = 47,
    TE_LIGHTNINGX = 48,
    TE_STATICFX = 49,
    TE_IMPLOSIONFX = 50,
    TE_STATICFOG = 51,
    TE_PARTICLEBLAST = 52,
};

// An entity as a client first sees it.
struct EntityState {
    Vec3 origin, angles;
    int model_index = 0;
    int frame = 0;
    int colormap = 0; // player number + 1, or 0
    int skin = 0;
    int effects = 0;
    int effects2 = 0, effects3 = 0; // no message carries these two
};

// One frame of a player's movement, in units a second.
struct MoveCommand {
    float forward_move = 0, side_move = 0, up_move = 0;
};
