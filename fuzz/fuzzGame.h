// The game as the fuzz targets run inside it: started once per process in
// a working directory of its own (the game's pictures and sounds linked in
// from the run directory, the level folders empty), headless, unpaced, with
// a clock that only moves when something sleeps; and put back to its start
// before every input.
#pragma once

#include <filesystem>
#include <string>

namespace fuzz {

// Starts the game (InitGame) in a fresh working directory; the pictures
// and sounds come from `runDir`. Does nothing when it runs already.
void StartFuzzGame(const std::filesystem::path& runDir);
// Shuts the game down, resets every subsystem and goes back to the
// directory the process was in; the working directory is removed.
void StopFuzzGame();
bool FuzzGameRunning();
// The working directory of the running game.
const std::filesystem::path& FuzzWorkDir();

// Every subsystem's state back to its start (but the display, the sound
// device, the input devices and the font, which stay as start-up made
// them), no key held, the random generator seeded the same way, the
// clock at its start, and the files earlier inputs left removed.
void ResetForInput();

// The run directory this build lays out.
std::filesystem::path BuildRunDir();
// The shipped level folders.
std::filesystem::path ShippedDataDir();

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace fuzz
