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

}  // namespace host
