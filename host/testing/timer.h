// Test support for the clock: what timeGetTime and Sleep run can be
// replaced (a frozen or stepping clock, a sleep that only counts), and put
// back to the steady clock and the real sleep.
#pragma once

#include "host/internal/timer.h"
#include "host/timer.h"

namespace host {

using internal::clockSource;
using internal::RealSleep;
using internal::sleepSource;
using internal::SteadyClock;

}  // namespace host
