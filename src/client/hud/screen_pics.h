// Pictures and texts that the server places on the screen by name.
#pragma once

struct ClientEntity;

// Each reads the rest of its message. `anchor` is 0 for svc_showlmp, and otherwise the byte that the parser has read.
void CL_ReadPicShow(int anchor);
void CL_ReadPicShowExtended(int anchor);
void CL_ReadPicMove();
void CL_ReadPicChange();
void CL_ReadPicHide();

// Shows the picture of an entity with a picture model for one frame. Its origin is x, y and an anchor.
void R_DrawPicEntity(const ClientEntity& entity);

// Draws them all, and then the scripted menu.
void SCR_DrawScreenPics();
void SCR_ClearScreenPics();
