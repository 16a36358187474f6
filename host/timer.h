// The millisecond clock and sleeping.
#pragma once

#include "host/winTypes.h"

// Milliseconds since the program started, wrapping at 2^32.
DWORD timeGetTime();
void Sleep(DWORD milliseconds);
