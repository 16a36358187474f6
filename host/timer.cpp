#include "host/timer.h"
#include "host/internal/timer.h"

#include "host/presenter.h"

DWORD host::internal::SteadyClock() {
  return static_cast<DWORD>(static_cast<unsigned long long>(host::NowMs()));
}

void host::internal::RealSleep(DWORD milliseconds) {
  // Pictures drawn straight onto the screen before the sleep still come up
  // at their retrace.
  host::SleepUntilMs(host::NowMs() + milliseconds);
}

DWORD (*host::internal::clockSource)() = host::internal::SteadyClock;
void (*host::internal::sleepSource)(DWORD) = host::internal::RealSleep;

DWORD timeGetTime() { return host::internal::clockSource(); }

void Sleep(DWORD milliseconds) { host::internal::sleepSource(milliseconds); }
