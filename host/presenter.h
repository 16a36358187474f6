// Puts the primary surface on the real screen and keeps the virtual 75 Hz
// retrace that paces flips. Internal to the host display.
//
// A picture reaches the window only when it differs from the one on show
// (or the window was exposed, resized or restored), and then only its
// changed rows are uploaded. Without an accelerated GPU the picture is
// scaled into the window's own framebuffer; with one, an SDL renderer
// scales it. Either way the 4:3 picture fills as much of the window as fits,
// with black bars, enlarged by the largest whole factor with nearest
// sampling and smoothly by what remains.
#pragma once

#include <vector>

#include "host/winTypes.h"

class IDirectDrawSurface7;

namespace host {

constexpr double RETRACE_MS = 1000.0 / 75.0;

void AttachPresenterWindow(HWND window, bool fullScreen);
void SetPresenterMode(int width, int height);

// Swaps the flip chain; waits for the next retrace when `wait` is set, or
// leaves the flip pending until then. False when a flip is still pending and
// `wait` is clear.
bool FlipChain(IDirectDrawSurface7* front, bool wait);

// Drawing into a back buffer whose flip is pending waits for that retrace
// (or fails when `wait` is clear).
bool WaitForBackBuffer(IDirectDrawSurface7* surface, bool wait);

// A draw went straight onto the visible surface: it is shown at once when no
// other such draw was shown in this retrace, else at the next retrace (by a
// sleep, the event pump, a flip or the next draw reaching it).
void PresentPrimary(IDirectDrawSurface7* primary);

void ForgetSurface(IDirectDrawSurface7* surface);

// The window was exposed, resized, restored or shown (an SDL window event
// id): the output is laid out again and the picture on show drawn whole.
void PresenterWindowEvent(int sdlWindowEvent);

// Whether the picture fills the screen (the mouse then moves relatively).
bool PresenterFullScreen();

// A point of the window in pixels of the game's picture, and the factor that
// turns window pixels into picture pixels (1 before any picture is laid out).
void WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY);
double PictureUnitsPerWindowPixel();

// Drops the renderer before its window goes away.
void DetachPresenter();

// Milliseconds of the steady clock since the first call.
double NowMs();
// Sleeps until the steady clock reaches `ms`; a present that falls due on
// the way is made on time.
void SleepUntilMs(double ms);

// One output pixel of the scaling: the two source pixels it mixes and the
// weight (0..256) of the second.
struct ScaleSample {
  int first;
  int second;
  int weight;
};
// The samples of `target` output pixels from `source` picture pixels: the
// picture enlarged by the largest whole factor with nearest sampling, then
// bilinearly to the target size.
void BuildScaleSamples(std::vector<ScaleSample>& samples, int source, int target);

}  // namespace host
