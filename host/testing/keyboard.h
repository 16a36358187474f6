// Test support for the keyboard: keys held and let go as if the user did.
#pragma once

namespace host {

// SHIFT, CTRL and ALT held here stay held until set again or until one of
// their left or right keys changes.
void SetKeyHeld(int virtualKey, bool held);
void ReleaseAllKeys();

}  // namespace host
