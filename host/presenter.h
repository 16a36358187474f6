// Puts the primary surface on the real screen and keeps the virtual 75 Hz
// retrace that paces flips. Internal to the host display.
#pragma once

#include "host/winTypes.h"

class IDirectDrawSurface7;

namespace host {

void AttachPresenterWindow(HWND window, bool fullScreen);
void SetPresenterMode(int width, int height);

// Swaps the flip chain; waits for the next retrace when `wait` is set, or
// leaves the flip pending until then. False when a flip is still pending and
// `wait` is clear.
bool FlipChain(IDirectDrawSurface7* front, bool wait);

// Drawing into a back buffer whose flip is pending waits for that retrace
// (or fails when `wait` is clear).
bool WaitForBackBuffer(IDirectDrawSurface7* surface, bool wait);

void ForgetSurface(IDirectDrawSurface7* surface);

// Drops the renderer before its window goes away.
void DetachPresenter();

// Milliseconds of the steady clock since the first call.
double NowMs();
// Sleeps until the steady clock reaches `ms`.
void SleepUntilMs(double ms);

}  // namespace host
