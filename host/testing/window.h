// Test support for the window: the message boxes shown, and the desktop
// window closed as the user would.
#pragma once

#include <vector>

#include "host/internal/window.h"

namespace host {

// Every message box shown, in order (caption, then text).
const std::vector<MessageBoxRecord>& MessageBoxesShown();
void ClearMessageBoxes();

// Closes the desktop window as the user would.
void SimulateWindowClose();

// Drops every queued message and forgets the registered class and window.
void ResetWindowing();

// Runs `hook` at the start of every PeekMessageA (once a pass of the frame
// loop), so a test can play the user between passes; null removes it.
void SetMessagePumpHook(void (*hook)());

}  // namespace host
