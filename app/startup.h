// Start-up of every resource and shutdown; the recovery of lost surfaces
// is platform/display's (RestoreLostSurfaces).
#pragma once

int InitGame();
int ShutdownGame();

// Every subsystem's globals back to their start values, through each one's
// own reset (for tests that need the whole game as the program starts it).
// Releases the sounds and input devices; the display's surfaces are
// ShutdownGame's to release.
void ResetGame();
// The same but for the devices: the display and its surfaces, the input
// devices, the sound device and its sounds, and the font stay as start-up
// made them (for the fuzz targets, which start the game once and run many
// inputs in it).
void ResetGameKeepingDevices();

// The calls the lower layers make up into the higher ones (common/hooks),
// pointed at their functions. InitGame does this first; tests do it once.
void InstallGameHooks();

// The two files start-up writes for other programs.
void WriteServerLocation();
void WriteColorMasks();

// Whether the working directory holds the game's pictures. When it holds
// none of them (the game was started from another folder), says on stderr
// which file was looked for, where, and where to start the game instead.
bool FindGamePictures();
