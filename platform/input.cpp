#include "platform/input.h"

int cursorX = 0;
int cursorY = 0;
int keyLatches[150] = {};

void MoveCursor(int dx, int dy, int maxX, int maxY) {
  cursorX += dx;
  cursorY += dy;
  if (cursorX < 0) cursorX = 0;
  if (cursorY < 0) cursorY = 0;
  if (cursorX > maxX) cursorX = maxX;
  if (cursorY > maxY) cursorY = maxY;
}
