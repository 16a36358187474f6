// What the presenter holds, for the host's own test support.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/ddraw.h"

namespace host::internal {

// A band of changed picture rows [top, bottom) whose changes all lie in the
// columns [left, right).
struct PictureChange {
  int top;
  int bottom;
  int left;
  int right;
};

// The flips and presents under way, the picture on show and the counts of
// pictures handed to the screen.
struct PresenterState {
  bool pacing = std::getenv("OREVAULT_NO_PACING") == nullptr;
  bool fullScreen = true;
  int modeW = 0;
  int modeH = 0;
  std::vector<std::uint16_t> shown;  // the picture in the window
  // The name of the picture on show and the steps that made it (see
  // IDirectDrawSurface7): a surface whose picture has that name or was made
  // by the same steps shows the same pixels.
  std::uint64_t shownPicture = 0;
  std::vector<host::DrawStep> shownSteps;
  bool redrawAll = true;
  bool placed = false;  // the window was put in the middle of the desktop
  IDirectDrawSurface7* pendingFront = nullptr;
  double pendingAt = 0;
  // The pending picture's changes, taken while it was fresh in the cache;
  // taken again when the surface is drawn on before its retrace.
  std::vector<PictureChange> pendingChanges;
  bool pendingTaken = false;
  IDirectDrawSurface7* dueFront = nullptr;  // a direct draw waiting for its retrace
  double dueAt = 0;
  // The retrace in which a direct draw was last shown: at most one such
  // present per retrace, besides the flip's own.
  double lastDirectPeriod = -1;
  // Pictures handed to the screen (flips and draws onto the visible
  // surface), and those of them that redrew the window.
  int presents = 0;
  int windowPresents = 0;
};

PresenterState& Presenter();

// The presenter's clock: the steady clock, or one that stands still at
// `manualNow` while `manual` is set, every wait (retraces, Sleep) jumping it
// forward instead of sleeping.
struct ClockState {
  bool manual = false;
  double manualNow = 0;
};

ClockState& Clock();

}  // namespace host::internal
