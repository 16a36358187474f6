// Start-up of every resource and shutdown; the recovery of lost surfaces
// is platform/display's (RestoreLostSurfaces).
#pragma once

int InitGame();
int ShutdownGame();

// The calls the lower layers make up into the higher ones (common/hooks),
// pointed at their functions. InitGame does this first; tests do it once.
void InstallGameHooks();

// The two files start-up writes for other programs.
void WriteServerLocation();
void WriteColorMasks();
