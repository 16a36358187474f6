// The updater program: finding it among the running processes.
#pragma once

// 1 while a process named "Freshgate.exe" runs, or when the process list
// cannot be read; else 0.
int IsUpdaterRunning();
int IsUpdaterProcess(unsigned int processId);
