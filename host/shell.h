// Starting a program the way the shell's "open" verb does.
#pragma once

#include "host/window.h"
#include "host/winTypes.h"

// Starts `file` from `directory` (the working directory when null) with the
// verb "open" (or null). The program is run directly, never through a
// shell, and only when it is an executable file there; `parameters` must be
// null or empty. Returns a value above 32 when it was started, else one of
// 32 or below.
HINSTANCE ShellExecuteA(HWND window, const char* operation, const char* file,
                        const char* parameters, const char* directory, int showCommand);
