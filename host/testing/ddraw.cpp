/*
 * Steers the display and presenter by writing straight into their shared state objects, which are
 * fetched through internal accessors on each call. Nothing is cached here, so later calls simply
 * overwrite what earlier ones set.
 */
#include "host/testing/ddraw.h"

#include <cstdlib>

#include "host/internal/presenter.h"

void host::SetOfferedModes(const std::vector<DisplayMode>& modes) {
  // The flag and the list change together, here and in OfferAnyMode, so a named list and "any
  // mode" do not hold at once.
  internal::Display().anyMode = false;
  internal::Display().offered = modes;
}

void host::OfferAnyMode() {
  internal::Display().anyMode = true;
  internal::Display().offered.clear();
}

void host::FailDisplayStep(DisplayFailure step) { internal::Display().failure = step; }
void host::SetSurfaceBudget(int surfaces) { internal::Display().surfaceBudget = surfaces; }
host::DisplayMode host::CurrentMode() { return internal::Display().mode; }

void host::SetPacing(bool on) { internal::Presenter().pacing = on; }
int host::PresentCount() { return internal::Presenter().presents; }
int host::WindowPresentCount() { return internal::Presenter().windowPresents; }

void host::UseManualClock(bool on, double startMs) {
  internal::Clock().manual = on;
  internal::Clock().manualNow = startMs;
}

void host::AdvanceManualClock(double ms) { internal::Clock().manualNow += ms; }

// The two present counters are left as they are, so compare counts before and after instead of
// expecting zero.
void host::ResetPresenter() {
  internal::PresenterState& p = internal::Presenter();
  p.pendingFront = nullptr;
  p.dueFront = nullptr;
  p.pendingChanges.clear();
  p.pendingTaken = false;
  p.lastDirectPeriod = -1;
  p.shown.clear();
  p.redrawAll = true;
  // Only the variable's presence counts: even an empty value turns pacing off.
  p.pacing = std::getenv("OREVAULT_NO_PACING") == nullptr;
  UseManualClock(false, 0);
}
