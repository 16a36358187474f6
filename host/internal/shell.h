// What the shell layer holds, for the host's own test support.
#pragma once

#include <sys/types.h>

namespace host::internal {

// The process ShellExecuteA started last, -1 when none is left to wait for.
pid_t& LastLaunchedProgram();

}  // namespace host::internal
