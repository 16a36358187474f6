// What the input layer holds, for the host's own test support.
#pragma once

#include <vector>

#include "host/dinput.h"

namespace host::internal {

// What the mouse did since the game last read it.
struct MouseFeed {
  long dx = 0;
  long dy = 0;
  long wheel = 0;
  BYTE buttons[4] = {0, 0, 0, 0};
  // Pressed since the last reading: a click that is over before the game
  // reads the mouse still reads pressed once.
  bool pressedSinceRead[4] = {false, false, false, false};
  bool lost = false;  // the acquired mouse was taken away
  // Relative motion in picture pixels not yet whole.
  double restX = 0;
  double restY = 0;
  // Where the pointer was last seen in the picture, when it moves absolutely.
  int pointerX = 0;
  int pointerY = 0;
};

struct InputState {
  MouseFeed mouse;
  std::vector<IDirectInputDevice7A*> acquiredMice;  // motion reaches these
};

InputState& Input();

}  // namespace host::internal
