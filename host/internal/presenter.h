// What the presenter holds, for the host's own test support.
#pragma once

namespace host::internal {

void SetPacingOn(bool on);
// Pictures handed to the screen (flips and draws onto the visible surface),
// and those of them that redrew the window.
int PresentTotal();
int WindowPresentTotal();
// A clock that stands still at `startMs` until stepped; every wait
// (retraces, Sleep) jumps it forward instead of sleeping.
void SetManualClock(bool on, double startMs);
void StepManualClock(double ms);

}  // namespace host::internal
