// What the clock holds, for the host's own test support.
#pragma once

#include "host/winTypes.h"

namespace host::internal {

// What timeGetTime and Sleep run: the steady clock and a real sleep unless
// something else is put here.
extern DWORD (*clockSource)();
extern void (*sleepSource)(DWORD milliseconds);

DWORD SteadyClock();
void RealSleep(DWORD milliseconds);

}  // namespace host::internal
