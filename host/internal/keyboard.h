// What the keyboard layer holds, for the host's own test support.
#pragma once

#include <array>

namespace host::internal {

// Whether each virtual key is held.
std::array<bool, 256>& HeldKeys();
// SHIFT, CTRL and ALT again from their left and right keys, after
// `changedKey` changed.
void UpdateModifier(int changedKey);

}  // namespace host::internal
