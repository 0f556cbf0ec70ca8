// The console on the screen, and the commands that send the keys to it or to the chat line.
#pragma once

// Registers `toggleconsole` and the three `messagemode` commands.
void Con_RegisterKeyCommands();

void Con_ToggleCommand();

// The backdrop, the text and the edit line, down to y = height.
void Con_DrawPanel(int height);

// The newest lines at the top of the screen, and the chat line while it is open.
void Con_DrawRecentLines();
