/*
 * Turns 16-bit masks into held keys and runs play frames under them, checking the modes ahead of
 * each frame.
 */
#include "fuzz/fuzzPlay.h"

#include "common/modes.h"
#include "game/playFrame.h"
#include "host/keyboard.h"
#include "host/testing/keyboard.h"

namespace fuzz {

const int fuzzPlayKeys[16] = {
    VK_LEFT, VK_RIGHT, VK_UP,     VK_DOWN,  'N',   'M',   VK_SPACE, 'B',
    'V',     'K',      VK_RETURN, VK_SHIFT, VK_TAB, VK_F4, VK_CONTROL, VK_ESCAPE,
};

void HoldPlayKeys(std::uint16_t mask) {
  for (int bit = 0; bit < 16; ++bit) host::SetKeyHeld(fuzzPlayKeys[bit], ((mask >> bit) & 1) != 0);
}

int RunPlayFrames(int frames, const std::uint16_t* masks, int maskCount) {
  int run = 0;
  for (; run < frames; ++run) {
    if (menuMode != 0 || levelTransitionActive != 0 || editorPaletteOpen != 0 || levelBrowserOpen != 0) break;
    // With three masks, frame 4 takes the one at index 1; without masks no key is held, which also
    // avoids a modulo by zero.
    HoldPlayKeys(maskCount > 0 ? masks[run % maskCount] : 0);
    RunPlayFrame();
  }
  host::ReleaseAllKeys();
  return run;
}

}  // namespace fuzz
