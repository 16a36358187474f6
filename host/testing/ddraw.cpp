#include "host/testing/ddraw.h"

#include "host/internal/presenter.h"

void host::SetOfferedModes(const std::vector<DisplayMode>& modes) {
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

void host::SetPacing(bool on) { internal::SetPacingOn(on); }
int host::PresentCount() { return internal::PresentTotal(); }
int host::WindowPresentCount() { return internal::WindowPresentTotal(); }
void host::UseManualClock(bool on, double startMs) { internal::SetManualClock(on, startMs); }
void host::AdvanceManualClock(double ms) { internal::StepManualClock(ms); }
