#include "host/timer.h"

#include "host/presenter.h"

DWORD timeGetTime() {
  return static_cast<DWORD>(static_cast<unsigned long long>(host::NowMs()));
}

void Sleep(DWORD milliseconds) {
  // Pictures drawn straight onto the screen before the sleep still come up
  // at their retrace.
  host::SleepUntilMs(host::NowMs() + milliseconds);
}
