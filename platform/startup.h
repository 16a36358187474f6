// Start-up of every resource, recovery of lost surfaces, and shutdown.
#pragma once

#include "host/ddraw.h"

extern int restoreCountdown;

int InitGame();
void ReloadSurfaceIfLost(IDirectDrawSurface7* surface, const char* fileName);
int RestoreLostSurfaces();
int ShutdownGame();

// The level background's file for a world (0..5; other values use the last).
const char* BackgroundFileForWorld(int world);
// Reloads the background for a world if it was lost; world 5 is plain
// opaque black whether or not it was lost.
void RestoreBackground(int world);

// The two files start-up writes for other programs.
void WriteServerLocation();
void WriteColorMasks();
