// What the input layer holds, for the host's own test support.
#pragma once

namespace host::internal {

// Movement and wheel added to the acquired mouse, as if the user moved it
// (nothing without an acquired mouse); button 0 left, 1 right, 2 middle, 3
// the fourth held or let go.
void MoveMouse(int dx, int dy, int wheel);
void HoldMouseButton(int button, bool held);

}  // namespace host::internal
