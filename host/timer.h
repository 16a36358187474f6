// The millisecond clock and sleeping.
#pragma once

#include "host/winTypes.h"

// Milliseconds since the program started, wrapping at 2^32.
DWORD timeGetTime();
void Sleep(DWORD milliseconds);

namespace host {

// What timeGetTime and Sleep run: the steady clock and a real sleep unless
// something else is put here (a frozen or stepping clock, a sleep that only
// counts), as the tests do.
extern DWORD (*clockSource)();
extern void (*sleepSource)(DWORD milliseconds);

DWORD SteadyClock();
void RealSleep(DWORD milliseconds);

}  // namespace host
