// The boxes of the field's hit tests: a 16 x 16 or 15 x 15 box at a
// position in field pixels, with exclusive right and bottom edges, and the
// overlap test of two rectangles.
#pragma once

#include "host/window.h"

inline RECT Box16(int x, int y) { return RECT{x, y, x + 16, y + 16}; }
inline RECT Box15(int x, int y) { return RECT{x, y, x + 15, y + 15}; }

inline bool Touches(const RECT& a, const RECT& b) {
  RECT overlap;
  return IntersectRect(&overlap, &a, &b) != 0;
}
