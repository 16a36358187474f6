/*
 * Checks the DirectInput side of the host layer by feeding it made-up joysticks, mouse movement
 * and key events and reading the results through the calls a game would use. The first fixture
 * drives joysticks and the mouse through test hooks, the second pushes SDL events at a real window
 * setup, and the keyboard test mixes events with hooks. Joysticks have to be attached before a
 * device is opened, and a device acquired before it is read. Input state lives in the host and not
 * in the fixtures, so the tests detach, reset or release what they set up.
 */
#include "host/dinput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ddraw.h"
#include "host/keyboard.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/testing/window.h"
#include "host/window.h"

namespace {

// Holds one DirectInput object for the test and the devices opened from it. Tests attach joysticks
// first, then open them by their place in the enumeration.
class HostInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DirectInputCreateEx(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                  reinterpret_cast<void**>(&input), nullptr),
              DI_OK);
  }
  // Devices go before the joysticks behind them and before the object that made them. Detaching
  // matters to later tests, one of which expects to find no joystick at all.
  void TearDown() override {
    for (IDirectInputDevice7A* device : devices) device->Release();
    host::DetachTestJoysticks();
    input->Release();
  }

  // Opens joystick `number` of the attached ones as the game does, with
  // -1000..1000 on `rangedAxes`.
  IDirectInputDevice7A* OpenJoystickDevice(int number, const std::vector<DWORD>& rangedAxes) {
    // Enumerates afresh, so number counts the joysticks attached at this moment. The result is
    // null when there are too few or creation fails, and callers have to check it.
    std::vector<DIDEVICEINSTANCEA> found = Enumerate();
    if (number >= static_cast<int>(found.size())) return nullptr;
    IDirectInputDevice7A* device = nullptr;
    input->CreateDeviceEx(found[static_cast<std::size_t>(number)].guidInstance,
                          IID_IDirectInputDevice7A, reinterpret_cast<void**>(&device), nullptr);
    if (device == nullptr) return nullptr;
    devices.push_back(device);
    // The format comes first: it fixes the DIJOYSTATE2 layout that the offsets below refer to, and
    // DirectInput wants it set before the device is acquired.
    device->SetDataFormat(&c_dfDIJoystick2);
    for (DWORD offset : rangedAxes) {
      // The header names one axis by its offset in the data format, and the two numbers after it
      // are the lowest and highest value to report.
      DIPROPRANGE range{{sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), offset, DIPH_BYOFFSET},
                        -1000, 1000};
      EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
    }
    device->Acquire();
    return device;
  }

  // The callback has to be a plain function pointer, so the lambda captures nothing and gets its
  // Context through the ref argument. It stores the device before testing the count: with
  // stopAfter 2, the first call continues (1 < 2) and the second stops, leaving exactly two.
  std::vector<DIDEVICEINSTANCEA> Enumerate(int stopAfter = 100) {
    struct Context {
      std::vector<DIDEVICEINSTANCEA> found;
      int stopAfter;
    } context{{}, stopAfter};
    input->EnumDevices(
        DIDEVTYPE_JOYSTICK,
        [](const DIDEVICEINSTANCEA* instance, void* ref) -> BOOL {
          auto* c = static_cast<Context*>(ref);
          c->found.push_back(*instance);
          return static_cast<int>(c->found.size()) < c->stopAfter ? DIENUM_CONTINUE : DIENUM_STOP;
        },
        &context, DIEDFL_ATTACHEDONLY);
    return context.found;
  }

  // Polls first so the state is current, and expects an acquired device. The state starts zeroed,
  // so a failed read is reported and does not return stray values.
  DIJOYSTATE2 Read(IDirectInputDevice7A* device) {
    DIJOYSTATE2 state{};
    device->Poll();
    EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DI_OK);
    return state;
  }

  IDirectInput7A* input = nullptr;
  std::vector<IDirectInputDevice7A*> devices;
};

TEST_F(HostInputTest, JoysticksAreEnumeratedInOrderWithTheirNames) {
  for (int i = 1; i <= 5; ++i) {
    ASSERT_GE(host::AttachTestJoystick(("Stick " + std::to_string(i)).c_str(), 2, 4, 1), 0);
  }
  std::vector<DIDEVICEINSTANCEA> all = Enumerate();
  ASSERT_EQ(all.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::string(all[static_cast<std::size_t>(i)].tszProductName),
              "Stick " + std::to_string(i + 1));
    EXPECT_EQ(all[static_cast<std::size_t>(i)].dwDevType, DIDEVTYPE_JOYSTICK);
  }
  // Five sticks are attached, so a result of two can only come from the callback's stop.
  EXPECT_EQ(Enumerate(2).size(), 2u) << "the callback's stop ends the search";
}

TEST_F(HostInputTest, WithoutJoysticksNothingIsFoundOrOpened) {
  EXPECT_TRUE(Enumerate().empty());
  // Starts as a non-null pointer that is never followed, so the null check below proves that a
  // failed creation clears the output.
  IDirectInputDevice7A* device = reinterpret_cast<IDirectInputDevice7A*>(this);
  EXPECT_TRUE(FAILED(input->CreateDeviceEx(GUID{0}, IID_IDirectInputDevice7A,
                                           reinterpret_cast<void**>(&device), nullptr)));
  EXPECT_EQ(device, nullptr);
}

TEST_F(HostInputTest, AxesAreScaledToTheRangeSetOrTheDevicesOwn) {
  int stick = host::AttachTestJoystick("Stick", 5, 4, 1);
  ASSERT_GE(stick, 0);
  // The second slider is left out on purpose and keeps the device's own range of 0..65535.
  IDirectInputDevice7A* device =
      OpenJoystickDevice(0, {DIJOFS_X, DIJOFS_Y, DIJOFS_SLIDER(0), DIJOFS_RZ});
  ASSERT_NE(device, nullptr);

  struct Case {
    int raw;
    LONG ranged;   // X, Y, twist and first slider
    LONG ownRange; // second slider
  };
  // The lowest, middle and highest raw values. On the device's own range each is shifted up by
  // 32768, so -32768 reads 0 and 32767 reads 65535; on the set range the same points read -1000, 0
  // and 1000.
  for (const Case& c : {Case{-32768, -1000, 0}, Case{0, 0, 32768}, Case{32767, 1000, 65535}}) {
    SCOPED_TRACE(c.raw);
    // All five axes get the same value, so the test does not depend on which raw axis feeds which
    // field.
    for (int axis = 0; axis < 5; ++axis) host::SetTestJoystickAxis(stick, axis, c.raw);
    DIJOYSTATE2 state = Read(device);
    EXPECT_EQ(state.lX, c.ranged);
    EXPECT_EQ(state.lY, c.ranged);
    EXPECT_EQ(state.lRz, c.ranged);
    EXPECT_EQ(state.rglSlider[0], c.ranged);
    EXPECT_EQ(state.rglSlider[1], c.ownRange);
    EXPECT_EQ(state.lZ, 0) << "axes the device lacks read 0";
  }
}

TEST_F(HostInputTest, HatReadsAsHundredthsOfADegreeClockwiseFromUp) {
  int stick = host::AttachTestJoystick("Stick", 2, 4, 1);
  IDirectInputDevice7A* device = OpenJoystickDevice(0, {});
  ASSERT_NE(device, nullptr);
  struct Case {
    int hat;
    DWORD pov;
  };
  // Each eighth of a turn adds 4500, so down and right together, 135 degrees, read 13500. Up is 0,
  // which is why a centred hat needs a value of its own.
  const Case cases[] = {
      {host::HAT_UP, 0},
      {host::HAT_UP | host::HAT_RIGHT, 4500},
      {host::HAT_RIGHT, 9000},
      {host::HAT_DOWN | host::HAT_RIGHT, 13500},
      {host::HAT_DOWN, 18000},
      {host::HAT_DOWN | host::HAT_LEFT, 22500},
      {host::HAT_LEFT, 27000},
      {host::HAT_UP | host::HAT_LEFT, 31500},
      {host::HAT_CENTERED, POV_CENTRED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hat);
    host::SetTestJoystickHat(stick, 0, c.hat);
    DIJOYSTATE2 state = Read(device);
    EXPECT_EQ(state.rgdwPOV[0], c.pov);
    EXPECT_EQ(state.rgdwPOV[1], POV_CENTRED) << "a hat the device lacks is centred";
  }
}

TEST_F(HostInputTest, OnlyTheDevicesOwnButtonsCanBePressedAndNever127) {
  int small = host::AttachTestJoystick("Eight buttons", 2, 8, 0);
  int large = host::AttachTestJoystick("Many buttons", 2, 128, 0);
  // Devices are numbered in the order of attachment, so 0 is the small stick and 1 the large one.
  IDirectInputDevice7A* smallDevice = OpenJoystickDevice(0, {});
  IDirectInputDevice7A* largeDevice = OpenJoystickDevice(1, {});
  ASSERT_NE(smallDevice, nullptr);
  ASSERT_NE(largeDevice, nullptr);
  for (int i = 0; i < 8; ++i) host::SetTestJoystickButton(small, i, true);
  // Button 127 is pressed too, so the 0 expected for it below shows that the press is dropped.
  for (int i = 0; i < 128; ++i) host::SetTestJoystickButton(large, i, true);

  DIJOYSTATE2 state = Read(smallDevice);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(state.rgbButtons[i], i < 8 ? 0x80 : 0) << i;
  state = Read(largeDevice);
  EXPECT_EQ(state.rgbButtons[126], 0x80);
  EXPECT_EQ(state.rgbButtons[127], 0) << "127 binds nothing";
}

TEST_F(HostInputTest, AJoystickIsReadOnlyWhileAcquired) {
  host::AttachTestJoystick("Stick", 2, 4, 0);
  IDirectInputDevice7A* device = OpenJoystickDevice(0, {});
  ASSERT_NE(device, nullptr);
  // OpenJoystickDevice hands the device over acquired, so this has to be undone first.
  device->Unacquire();
  DIJOYSTATE2 state{};
  EXPECT_EQ(device->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
  // The device is still unacquired, yet the wrong size is the error reported: the size is checked
  // against the data format before the acquisition.
  EXPECT_EQ(device->GetDeviceState(sizeof(DIMOUSESTATE), &state), DIERR_INVALIDPARAM);
}

TEST_F(HostInputTest, MouseReportsMovementSinceTheLastReadAndHeldButtons) {
  IDirectInputDevice7A* mouse = nullptr;
  ASSERT_EQ(input->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A,
                                  reinterpret_cast<void**>(&mouse), nullptr),
            DI_OK);
  devices.push_back(mouse);
  mouse->SetDataFormat(&c_dfDIMouse);
  DIMOUSESTATE state{};

  host::AddMouseMotion(50, 50, 0);  // before the mouse is taken: not counted
  EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
  ASSERT_EQ(mouse->Acquire(), DI_OK);

  // Movement adds up until it is read: 3 + 2 = 5, -4 + 1 = -3, and two wheel steps of 120 make
  // 240.
  host::AddMouseMotion(3, -4, 120);
  host::AddMouseMotion(2, 1, 120);
  host::SetMouseButton(0, true);
  host::SetMouseButton(3, true);
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 5);
  EXPECT_EQ(state.lY, -3);
  EXPECT_EQ(state.lZ, 240);
  EXPECT_EQ(state.rgbButtons[0], 0x80);
  EXPECT_EQ(state.rgbButtons[1], 0);
  EXPECT_EQ(state.rgbButtons[2], 0);
  EXPECT_EQ(state.rgbButtons[3], 0x80);

  // The read above used up the movement, so this one returns zeros. Button 3 stays down on purpose
  // for the loss below.
  host::SetMouseButton(0, false);
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, 0);
  EXPECT_EQ(state.lY, 0);
  EXPECT_EQ(state.lZ, 0);
  EXPECT_EQ(state.rgbButtons[0], 0);

  // The loss is reported once as DIERR_INPUTLOST; after that the mouse counts as not acquired
  // until Acquire is called again.
  host::LoseMouse();
  EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_INPUTLOST);
  EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
  ASSERT_EQ(mouse->Acquire(), DI_OK);
  ASSERT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.rgbButtons[3], 0) << "buttons released while away do not stay held";
}

// The window class needs a procedure, but these tests feed the mouse through SDL's event queue and
// not through window messages.
LRESULT IgnoreMessages(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The mouse of a game window on the headless video driver, windowed or full
// screen, fed with the desktop's own events.
class WindowMouseTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Set before windowing is reset and before the window exists, so the whole setup below runs
    // under the chosen mode.
    if (GetParam()) setenv("OREVAULT_WINDOWED", "1", 1);
    host::ResetWindowing();
    host::ResetMouse();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = IgnoreMessages;
    windowClass.lpszClassName = "WINXCLASS";
    ASSERT_TRUE(RegisterClassA(&windowClass));
    HWND window = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                  48, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    // Exclusive access is requested before the mode change, as DirectDraw expects. The mode makes
    // the picture 800 x 600, the size the motion test's numbers rest on, whatever size the window
    // was created with.
    dd->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 75, 0), DD_OK);
    ASSERT_EQ(DirectInputCreateEx(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput7A,
                                  reinterpret_cast<void**>(&input), nullptr),
              DI_OK);
    ASSERT_EQ(input->CreateDeviceEx(GUID_SysMouse, IID_IDirectInputDevice7A,
                                    reinterpret_cast<void**>(&mouse), nullptr),
              DI_OK);
    mouse->SetDataFormat(&c_dfDIMouse);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
  }
  void TearDown() override {
    mouse->Release();
    input->Release();
    dd->Release();
    host::ResetMouse();
    host::ResetWindowing();
    // Without this a windowed run would leak into a later full-screen one, since SetUp sets the
    // variable but never clears it.
    unsetenv("OREVAULT_WINDOWED");
  }

  // Queues one event without handling it. Motion and button data are different members of the
  // SDL_Event union, so only the one matching the type is filled in. For motion just the absolute
  // position is given and xrel and yrel stay 0, so the full-screen case builds its own events.
  static void Push(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // Nothing else in these tests drains the event queue, so this read has to take in the events
  // pushed before it.
  DIMOUSESTATE Read() {
    DIMOUSESTATE state{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof(state), &state), DI_OK);
    return state;
  }

  IDirectDraw7* dd = nullptr;
  IDirectInput7A* input = nullptr;
  IDirectInputDevice7A* mouse = nullptr;
};

TEST_P(WindowMouseTest, AClickOverBetweenTwoReadingsReadsPressedOnce) {
  Push(SDL_MOUSEBUTTONDOWN, 10, 10);
  Push(SDL_MOUSEBUTTONUP, 10, 10);
  // Both events are already queued by now. Looking only at the final button state would miss the
  // click, so the press is kept for one reading and the release shows in the next.
  EXPECT_EQ(Read().rgbButtons[0], 0x80);
  EXPECT_EQ(Read().rgbButtons[0], 0);
  // A held button reads held until its release is read.
  Push(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
  // The right button is index 1 here, although SDL numbers it 3. Reading twice shows that a
  // reading does not use up a button that is still down.
  EXPECT_EQ(Read().rgbButtons[1], 0x80);
  EXPECT_EQ(Read().rgbButtons[1], 0x80);
  Push(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT);
  EXPECT_EQ(Read().rgbButtons[1], 0);
  // Two quick clicks before one reading still read as one press.
  for (int i = 0; i < 2; ++i) {
    Push(SDL_MOUSEBUTTONDOWN, 10, 10);
    Push(SDL_MOUSEBUTTONUP, 10, 10);
  }
  EXPECT_EQ(Read().rgbButtons[0], 0x80);
  EXPECT_EQ(Read().rgbButtons[0], 0);
}

TEST_P(WindowMouseTest, MotionIsInPicturePixelsFollowingAFreePointerInAWindow) {
  if (!GetParam()) {
    // Full screen (1024 x 768 on the headless driver, the picture scaled by
    // 1.28): relative motion, scaled, with the parts of a pixel kept.
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // 128 / 1.28 = 100 across and -64 / 1.28 = -50 down.
    e.motion.xrel = 128;
    e.motion.yrel = -64;
    SDL_PushEvent(&e);
    DIMOUSESTATE state = Read();
    EXPECT_EQ(state.lX, 100);
    EXPECT_EQ(state.lY, -50);
    e.motion.xrel = 1;
    e.motion.yrel = 0;
    // Four times 1 / 1.28 is 3.125, so 3 is reported. Cutting each event to whole pixels would
    // give 0, and rounding each would give 4.
    for (int i = 0; i < 4; ++i) SDL_PushEvent(&e);
    EXPECT_EQ(Read().lX, 3) << "four window pixels of 0.78 picture pixels each";
    return;
  }
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "a window never captures the pointer";
  // The headless driver's desktop is 1024 x 768, so the window shows the
  // picture as it is.
  Push(SDL_MOUSEMOTION, 100, 50);
  // The cursor starts at 0, 0 after the reset, so the first movement equals the pointer's
  // position.
  DIMOUSESTATE state = Read();
  EXPECT_EQ(state.lX, 100);
  EXPECT_EQ(state.lY, 50);
  // Past where the 16-pixel cursor can go and back: the cursor, clamped by
  // the game at 784 x 584, lands on the pointer again.
  Push(SDL_MOUSEMOTION, 799, 599);
  // The pointer moves 699 across, but the report stops at the cursor's limit: 784 - 100 = 684, and
  // 584 - 50 = 534 down.
  state = Read();
  EXPECT_EQ(state.lX, 684);
  EXPECT_EQ(state.lY, 534);
  Push(SDL_MOUSEMOTION, 700, 400);
  Push(SDL_MOUSEMOTION, 300, 200);
  // Only the last position counts, measured from the clamped cursor. Measured from the pointer at
  // 799, the movement would be -499 and leave the cursor at 285, 15 pixels short of 300.
  state = Read();
  EXPECT_EQ(state.lX, 300 - 784);
  EXPECT_EQ(state.lY, 200 - 584);
}

// Runs each test twice, with false for full screen and true for a window.
INSTANTIATE_TEST_SUITE_P(WindowedAndFullScreen, WindowMouseTest, ::testing::Bool());

// SHIFT, CTRL and ALT as the game reads them, through key events and the
// test hooks: held while either of their keys is, and not dropped when some
// other key changes.
TEST(Keyboard, ModifiersStayHeldWhileEitherOfTheirKeysIs) {
  struct Step {
    const char* what;
    int sdlKey;   // a key event, or 0 for a hook call
    bool down;
    int hookKey;  // the key the hook sets
    bool shift, control, alt;
  };
  // The steps build on each other, since keys stay down from one row to the next, so their order
  // matters. The last rows hold SHIFT and CTRL through the hook alone: an event for another key
  // must not drop them although no event ever pressed them.
  const Step steps[] = {
      {"left shift down", SDLK_LSHIFT, true, 0, true, false, false},
      {"right shift down", SDLK_RSHIFT, true, 0, true, false, false},
      {"left shift up, right still down", SDLK_LSHIFT, false, 0, true, false, false},
      {"a letter meanwhile", SDLK_a, true, 0, true, false, false},
      {"right shift up", SDLK_RSHIFT, false, 0, false, false, false},
      {"right ctrl down", SDLK_RCTRL, true, 0, false, true, false},
      {"left alt down", SDLK_LALT, true, 0, false, true, true},
      {"right alt down", SDLK_RALT, true, 0, false, true, true},
      {"right alt up, left still down", SDLK_RALT, false, 0, false, true, true},
      {"left alt up", SDLK_LALT, false, 0, false, true, false},
      {"right ctrl up", SDLK_RCTRL, false, 0, false, false, false},
      {"hook: shift held", 0, true, VK_SHIFT, true, false, false},
      {"hook: a letter", 0, true, 'A', true, false, false},
      {"a key event", SDLK_b, true, 0, true, false, false},
      {"hook: ctrl held", 0, true, VK_CONTROL, true, true, false},
      {"hook: an arrow", 0, true, VK_LEFT, true, true, false},
      {"hook: shift released", 0, false, VK_SHIFT, false, true, false},
  };
  // Key state is shared by the whole process, so the first step needs all keys up.
  host::ReleaseAllKeys();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.sdlKey != 0) {
      SDL_Event e{};
      e.type = step.down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = step.sdlKey;
      host::KeyboardHandleEvent(&e);
    } else {
      host::SetKeyHeld(step.hookKey, step.down);
    }
    // The top bit of GetAsyncKeyState says the key is down now; the other bits are masked off.
    EXPECT_EQ((GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0, step.shift);
    EXPECT_EQ((GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0, step.control);
    EXPECT_EQ((GetAsyncKeyState(VK_MENU) & 0x8000) != 0, step.alt);
  }
  // Neither letter was ever released, so both must have outlasted the modifier changes around
  // them.
  EXPECT_NE(GetAsyncKeyState('A') & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState('B') & 0x8000, 0);
  host::ReleaseAllKeys();
}

}  // namespace
