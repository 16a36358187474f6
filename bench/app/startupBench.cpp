// Start-up to the first menu picture, as the program does it: the window,
// InitGame with every picture and sound of the run directory (make bench
// runs in build/run, where the build put the generated assets), and the
// main menu's first pass, which presents. Without a joystick the game shows
// its 1.5 s "FAILED!!!" notice on the way; with one it does not.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/startup.h"
#include "app/winMain.h"
#include "common/modes.h"
#include "frontend/mainMenu.h"
#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/testing/window.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/input.h"

namespace {

void StartUp(benchmark::State& state, bool joystick) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    state.PauseTiming();
    host::ResetWindowing();
    host::ResetPresenter();
    host::SetPacing(false);
    if (joystick) host::AttachTestJoystick("Bench pad", 4, 8, 1);
    const int before = host::PresentCount();
    state.ResumeTiming();

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.lpszClassName = "WINXCLASS";
    RegisterClassA(&windowClass);
    mainWindow = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                 48, nullptr, nullptr, nullptr, nullptr);
    InitGame();
    RunMainMenu();

    state.PauseTiming();
    if (host::PresentCount() == before) state.SkipWithError("the menu presented nothing");
    ShutdownGame();
    ResetDisplay();
    host::DetachTestJoysticks();
    joystickCount = 0;  // a process starts once; the search starts afresh
    host::ResetWindowing();
    mainWindow = nullptr;
    state.ResumeTiming();
  }
}

void StartUpWithJoystick(benchmark::State& state) { StartUp(state, true); }
void StartUpWithoutJoystick(benchmark::State& state) { StartUp(state, false); }

BENCHMARK(StartUpWithJoystick)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartUpWithoutJoystick)->Unit(benchmark::kMillisecond)->Iterations(3);

// One pass of the idle main menu after start-up, unpaced: composing the
// picture, the flip and the comparison that finds it unchanged. Times 75
// (passes a second) this is the menu's own share of a core.
void IdleMenuPass(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  host::ResetWindowing();
  host::ResetPresenter();
  host::SetPacing(false);
  host::AttachTestJoystick("Bench pad", 4, 8, 1);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.lpszClassName = "WINXCLASS";
  RegisterClassA(&windowClass);
  mainWindow = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                               nullptr, nullptr, nullptr, nullptr);
  InitGame();
  for (int i = 0; i < 10; ++i) RunMainMenu();
  const int shown = host::WindowPresentCount();
  for (auto _ : state) RunMainMenu();
  if (host::WindowPresentCount() != shown) state.SkipWithError("an idle menu redrew the window");
  ShutdownGame();
  ResetDisplay();
  host::DetachTestJoysticks();
  joystickCount = 0;
  host::ResetWindowing();
  mainWindow = nullptr;
}
BENCHMARK(IdleMenuPass)->Unit(benchmark::kMicrosecond);

}  // namespace
