/*
 * Collects the launched program's exit status once, then forgets its id, so a second call returns
 * -1 instead of waiting again.
 */
#include "host/testing/shell.h"

#include <sys/wait.h>

#include "host/internal/shell.h"

int host::WaitForLaunchedProgram() {
  pid_t& launched = internal::LastLaunchedProgram();
  if (launched <= 0) return -1;
  int status = 0;
  const pid_t waited = waitpid(launched, &status, 0);
  launched = -1;
  if (waited <= 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
