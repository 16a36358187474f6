#include "host/timer.h"

#include "host/presenter.h"

DWORD host::SteadyClock() {
  return static_cast<DWORD>(static_cast<unsigned long long>(host::NowMs()));
}

void host::RealSleep(DWORD milliseconds) {
  // Pictures drawn straight onto the screen before the sleep still come up
  // at their retrace.
  host::SleepUntilMs(host::NowMs() + milliseconds);
}

DWORD (*host::clockSource)() = host::SteadyClock;
void (*host::sleepSource)(DWORD) = host::RealSleep;

DWORD timeGetTime() { return host::clockSource(); }

void Sleep(DWORD milliseconds) { host::sleepSource(milliseconds); }
