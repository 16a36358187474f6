// Input: the mouse, the joystick, held keys and text-entry latches.
#pragma once

extern int cursorX;
extern int cursorY;
extern int keyLatches[150];

// Adds a mouse movement to the cursor and clamps it to 0..maxX x 0..maxY.
void MoveCursor(int dx, int dy, int maxX, int maxY);
