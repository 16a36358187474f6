// Test support for the display: the modes offered, a failing step of the
// set-up, a limit on surfaces, the mode set, pacing and the presents and
// the clock of the presenter.
#pragma once

#include <vector>

#include "host/internal/ddraw.h"

namespace host {

// By default every 16-bit mode of 800 x 600 or 640 x 480 is offered, at any
// rate.
void SetOfferedModes(const std::vector<DisplayMode>& modes);
void OfferAnyMode();
void FailDisplayStep(DisplayFailure step);
// How many more surfaces may be created before video memory is "full"
// (negative: no limit).
void SetSurfaceBudget(int surfaces);
// The mode set last, or 0 x 0 before any.
DisplayMode CurrentMode();

// Pacing: on by default, off when OREVAULT_NO_PACING is set or by this call.
void SetPacing(bool on);

// Forgets pending and waiting presents and the picture on show, turns the
// test clock off and pacing back to its start-up setting.
void ResetPresenter();

// How many pictures were handed to the screen (flips and draws onto the
// visible surface), and how many of them actually redrew the window (those
// that differed from the picture on show).
int PresentCount();
int WindowPresentCount();

// A clock for tests: time stands still at `startMs` until advanced, and
// every wait (retraces, Sleep) jumps it forward instead of sleeping.
void UseManualClock(bool on, double startMs = 0);
void AdvanceManualClock(double ms);

}  // namespace host
