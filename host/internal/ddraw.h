// What the display layer holds, for the host's own test support.
#pragma once

#include <vector>

#include "host/ddraw.h"

namespace host {

struct DisplayMode {
  DWORD width;
  DWORD height;
  DWORD bitsPerPixel;
  DWORD refreshRate;  // 0 matches a request for the default rate only
};

// The steps of setting up a display that can be made to fail.
enum class DisplayFailure {
  None,
  CreateDevice,
  CooperativeLevel,
  PrimarySurface,
  BackBuffer,
};

namespace internal {

struct DisplayState {
  bool anyMode = true;  // every 16-bit mode of 800 x 600 or 640 x 480, at any rate
  std::vector<DisplayMode> offered;
  DisplayFailure failure = DisplayFailure::None;
  int surfaceBudget = -1;  // surfaces still to be made before memory is "full"; negative: no limit
  DisplayMode mode{0, 0, 0, 0};
  std::vector<IDirectDrawSurface7*> surfaces;
};

DisplayState& Display();

}  // namespace internal
}  // namespace host
