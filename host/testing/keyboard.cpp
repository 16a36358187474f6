/*
 * Writes key presses straight into the host's held-key table, ignoring codes outside 0 to 255.
 */
#include "host/testing/keyboard.h"

#include "host/internal/keyboard.h"

void host::SetKeyHeld(int virtualKey, bool held) {
  if (virtualKey < 0 || virtualKey > 255) return;
  internal::HeldKeys()[virtualKey] = held;
  internal::UpdateModifier(virtualKey);
}

void host::ReleaseAllKeys() { internal::HeldKeys().fill(false); }
