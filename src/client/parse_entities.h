// The server's messages about entities and the player.
#pragma once

#include "world/entity.h"

// Counts the entity as in use. A number outside the table is a Host_Error.
ClientEntity& CL_EntityNum(int number);

// An entity update, after its first byte.
void CL_ParseModel(int first_byte);

EntityState CL_ReadBaseline();

// The payloads of svc_spawnstatic, svc_spawnstatic2 and svc_clientdata.
void CL_ReadStaticEntity();
void CL_ReadStaticEntityAlpha();
void CL_ReadClientData();
