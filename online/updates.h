// The update check, and the updater program: finding it among the running
// processes and starting it as the game exits.
#pragma once

// The first line of "serverLocation.txt", read at each check.
extern char serverBase[512];
// The last check found more downloads than are installed: the menu offers
// "Download Now!".
extern int updateAvailable;

// Downloads the server's list into "newDownloads.txt" and compares it with
// what is installed; shows "No updates available..." for 2.5 s when there is
// nothing new.
void CheckForUpdates();
void ReadServerLocation();
// The number of downloads already installed: the first integer of
// "currentversion.txt", 0 when it holds none.
int ReadCurrentVersion();
// The number of downloads the list offers: its lines, two per download.
int CountNewDownloads();

// 1 while a process named "Freshgate.exe" runs, or when the process list
// cannot be read; else 0.
int IsUpdaterRunning();
// 1 when the process runs the updater: its program is named "Freshgate.exe",
// or it is an interpreter whose first argument is (an updater that is a
// script). A process that has ended, or cannot be opened, is not.
int IsUpdaterProcess(unsigned int processId);
// The start with "wait": returns once the updater has ended or while ESC is
// held, checking a few times a second rather than spinning.
void WaitForUpdater();
// Starts the updater from the working directory; registered with atexit.
void LaunchUpdater();

// No server address read, no update offered.
void ResetUpdates();
