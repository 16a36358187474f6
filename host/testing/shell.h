// Test support for starting programs.
#pragma once

namespace host {

// Waits for the last program ShellExecuteA started and returns its exit
// status (-1 when none is left to wait for).
int WaitForLaunchedProgram();

}  // namespace host
