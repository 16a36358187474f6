/*
 * Checks how joystick, mouse and keyboard input is opened, polled and turned into the readings the
 * game uses. A joystick test attaches sticks to the host, starts input, sets axes or buttons and
 * polls; the poll moves host values into joystickState, and the query functions then read them.
 * Nothing set on the host shows before the next poll. The last two fixtures need more around them:
 * a display for the notice drawn when no joystick is found, and the whole start-up and shutdown
 * for the stored controller choice.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "common/controls.h"
#include "frontend/controlSettings.h"
#include "host/keyboard.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/window.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// The SDL axis value that reads as `value` on the -1000..1000 scale.
int RawFor(int value) {
  // For 600 this gives 1600 * 65535 / 2000 = 52428, less 32768 = 19660. The ends -1000 and 1000
  // give -32768 and 32767. Rounding matters at 0, where 32767.5 has to become 32768 for the result
  // to be 0 and not -1.
  return static_cast<int>(std::lround((value + 1000) * 65535.0 / 2000.0)) - 32768;
}


// Input set up as start-up does it, with joysticks attached first; all
// input globals go back to their start values afterwards.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    // The host's sticks and keys go first, then the input globals that were read from them.
    host::DetachTestJoysticks();
    host::ReleaseAllKeys();
    Reset();
  }

  // Runs both before and after a test, so a test does not depend on what ran earlier in the same
  // process.
  static void Reset() {
    ResetInput();
    ResetControlSettings();
  }

  // A stick with X, Y, twist and two sliders, 60 buttons and a hat.
  int AttachStick(const std::string& name) {
    // The tests number the axes in this order: 0 is X, 1 is Y, 2 is the twist, and 3 and 4 are the
    // sliders.
    return host::AttachTestJoystick(name.c_str(), 5, 60, 1);
  }

  // Attach sticks before calling this. A failed ASSERT here returns from this helper only, and the
  // test itself runs on.
  void StartInput() {
    InitInput();
    ASSERT_EQ(InitJoystick(), 0);
  }

  // The settings file mySettings is read and written in the current directory, so each test gets a
  // directory of its own.
  testSupport::ScopedWorkDir dir;
};

TEST_F(InputTest, JoystickReadingsFollowDeadZonesDominantAxisAndHat) {
  int stick = AttachStick("Stick");
  ASSERT_GE(stick, 0);
  StartInput();
  ASSERT_EQ(joystickPresent, 1);

  // x, y, rz and hat are what the stick is set to, and lX, lY and lRz are what the poll should
  // report.
  struct Case {
    const char* name;
    int x, y, rz, hat;
    LONG lX, lY, lRz;
  };
  const int C = host::HAT_CENTERED;
  // With the start settings the dead zones are 500 for X, 700 for Y and 350 for the twist, and a
  // value at the limit already counts. At most one of lX and lY survives: for 600 and 750 both
  // pass their limits, but Y is stronger, so X reads 0. The hat gives steps of 100 and matters
  // only when both stick axes read 0.
  const Case cases[] = {
      {"y inside its dead zone", 600, -200, 0, C, 600, 0, 0},
      {"equal magnitudes go vertical", 800, -800, 0, C, 0, -800, 0},
      {"stronger x wins", -900, 750, 0, C, -900, 0, 0},
      {"stronger y wins", 600, 750, 0, C, 0, 750, 0},
      {"x dead zone is open at 500", 499, 0, 0, C, 0, 0, 0},
      {"x dead zone is open at -500", -499, 0, 0, C, 0, 0, 0},
      {"x at its dead zone counts", -500, 0, 0, C, -500, 0, 0},
      {"x at its right dead zone edge counts", 500, 0, 0, C, 500, 0, 0},
      {"y dead zone is open at 700", 0, 699, 0, C, 0, 0, 0},
      {"y dead zone is open at -700", 0, -699, 0, C, 0, 0, 0},
      {"y at its dead zone counts", 0, 700, 0, C, 0, 700, 0},
      {"y at its upper dead zone edge counts", 0, -700, 0, C, 0, -700, 0},
      {"twist 349 reads 0", 0, 0, 349, C, 0, 0, 0},
      {"twist 350 stays", 0, 0, 350, C, 0, 0, 350},
      {"twist -349 reads 0", 0, 0, -349, C, 0, 0, 0},
      {"twist -350 stays", 0, 0, -350, C, 0, 0, -350},
      {"hat up", 0, 0, 0, host::HAT_UP, 0, -100, 0},
      {"hat up-right counts as right", 0, 0, 0, host::HAT_UP | host::HAT_RIGHT, 100, 0, 0},
      {"hat right", 0, 0, 0, host::HAT_RIGHT, 100, 0, 0},
      {"hat down-right", 0, 0, 0, host::HAT_DOWN | host::HAT_RIGHT, 100, 0, 0},
      {"hat down", 0, 0, 0, host::HAT_DOWN, 0, 100, 0},
      {"hat down-left", 0, 0, 0, host::HAT_DOWN | host::HAT_LEFT, -100, 0, 0},
      {"hat left", 0, 0, 0, host::HAT_LEFT, -100, 0, 0},
      {"hat up-left", 0, 0, 0, host::HAT_UP | host::HAT_LEFT, -100, 0, 0},
      {"hat centred", 0, 0, 0, C, 0, 0, 0},
      {"stick beats the hat", 600, 0, 0, host::HAT_UP, 600, 0, 0},
      {"hat counts when the stick is in its dead zones", 400, 600, 0, host::HAT_LEFT, -100, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row sets all three axes and the hat, so nothing carries over from the row before.
    host::SetTestJoystickAxis(stick, 0, RawFor(c.x));
    host::SetTestJoystickAxis(stick, 1, RawFor(c.y));
    host::SetTestJoystickAxis(stick, 2, RawFor(c.rz));
    host::SetTestJoystickHat(stick, 0, c.hat);
    PollJoystick();
    EXPECT_EQ(joystickState.lX, c.lX);
    EXPECT_EQ(joystickState.lY, c.lY);
    EXPECT_EQ(joystickState.lRz, c.lRz);
  }
}

TEST_F(InputTest, DeadZonesComeFromTheSettings) {
  int stick = AttachStick("Stick");
  StartInput();
  // Both limits are changed after input has started, so the poll must read them afresh. X at 150
  // would be dropped under the usual 500, and Y at -900 would pass the usual 700.
  controlSettings.deadZoneX = 100;
  controlSettings.deadZoneY = 950;
  host::SetTestJoystickAxis(stick, 0, RawFor(150));
  host::SetTestJoystickAxis(stick, 1, RawFor(-900));
  PollJoystick();
  EXPECT_EQ(joystickState.lX, 150);
  EXPECT_EQ(joystickState.lY, 0);
}

TEST_F(InputTest, FirstButtonIsTheLowestPressedBelow50) {
  int stick = AttachStick("Stick");
  StartInput();
  struct Case {
    std::vector<int> pressed;
    int first;
  };
  // The stick has 60 buttons but those from 50 up are not searched: 49 is found when held with 50,
  // and 50 with 59 gives -1.
  const Case cases[] = {
      {{}, -1}, {{3, 7}, 3}, {{7}, 7}, {{0}, 0}, {{49, 50}, 49}, {{50, 59}, -1},
  };
  for (const Case& c : cases) {
    // All buttons are let go first, or those of the row before would still be held.
    for (int b = 0; b < 60; ++b) host::SetTestJoystickButton(stick, b, false);
    for (int b : c.pressed) host::SetTestJoystickButton(stick, b, true);
    PollJoystick();
    EXPECT_EQ(FirstJoystickButton(), c.first) << "first of " << c.pressed.size();
  }
}

TEST_F(InputTest, ChangedSliderComparesWithThePreviousPoll) {
  int stick = AttachStick("Stick");
  StartInput();
  // This poll takes in the resting position, so the first row compares like with like.
  PollJoystick();
  struct Case {
    const char* name;
    int slider0, slider1;
    int changed;
  };
  // Each row is one poll after the row before it.
  const Case cases[] = {
      {"nothing moved", 0, 0, -1},
      {"both moved", 500, 30000, 0},
      {"only the second moved", 500, -30000, 1},
      {"only the first moved", -500, -30000, 0},
      {"still again", -500, -30000, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::SetTestJoystickAxis(stick, 3, RawFor(c.slider0));
    // The second slider is given in raw host units and the first on the -1000 to 1000 scale. When
    // both move in one poll, the lower index is reported.
    host::SetTestJoystickAxis(stick, 4, c.slider1);
    PollJoystick();
    EXPECT_EQ(ChangedJoystickSlider(), c.changed);
  }
  EXPECT_EQ(joystickState.rglSlider[0], -500);
}

TEST_F(InputTest, OnlyTheFirstFourJoysticksAreStored) {
  // Five sticks for a table of four: the fifth must be left out without disturbing the four stored
  // in the order they were attached.
  for (int i = 1; i <= 5; ++i) ASSERT_GE(AttachStick("Pad " + std::to_string(i)), 0);
  StartInput();
  EXPECT_EQ(joystickCount, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(joystickNames[i], ("Pad " + std::to_string(i + 1)).c_str());
  }
}

TEST_F(InputTest, LongProductNamesAreCutTo79Characters) {
  std::string name(100, 'n');
  AttachStick(name);
  StartInput();
  EXPECT_EQ(std::string(joystickNames[0]), name.substr(0, 79));
}

TEST_F(InputTest, ChosenControllerIsClampedToThoseFoundForOpeningOnly) {
  AttachStick("First");
  int second = AttachStick("Second");
  // The last line holds the controller index, 3. Two sticks are found, so opening clamps it to 1,
  // the last valid index.
  testSupport::WriteFile("mySettings", "500\n700\n0\n3\n127\n127\n4\n2\n5\n127\n3\n");
  StartInput();
  EXPECT_EQ(joystickCount, 2);
  EXPECT_EQ(controlSettings.controllerIndex, 1);
  EXPECT_STREQ(JoystickName(controlSettings.controllerIndex), "Second");

  host::SetTestJoystickButton(second, 5, true);
  PollJoystick();
  EXPECT_EQ(FirstJoystickButton(), 5) << "the second joystick is the one opened";

  LoadControlSettings();  // start-up's second read
  // The file still gives 3, so the clamped index was not written back over the player's choice.
  EXPECT_EQ(controlSettings.controllerIndex, 3);
}

TEST_F(InputTest, ReopeningSwitchesToAnotherJoystick) {
  int first = AttachStick("First");
  int second = AttachStick("Second");
  StartInput();
  // Both sticks hold a button throughout, so the number reported tells which of them is being
  // read.
  host::SetTestJoystickButton(first, 1, true);
  host::SetTestJoystickButton(second, 2, true);
  PollJoystick();
  EXPECT_EQ(FirstJoystickButton(), 1);
  EXPECT_EQ(OpenJoystick(1), 0);
  PollJoystick();
  EXPECT_EQ(FirstJoystickButton(), 2);
}

TEST_F(InputTest, WithoutAJoystickEveryReadingStaysZero) {
  StartInput();  // shows the failure notice for 1.5 s
  EXPECT_EQ(joystickCount, 0);
  EXPECT_EQ(joystickPresent, 0);
  EXPECT_EQ(controlSettings.controllerIndex, 0) << "never -1";
  EXPECT_STREQ(JoystickName(controlSettings.controllerIndex), "No game device found.");
  EXPECT_STREQ(JoystickName(-1), "No game device found.");

  PollJoystick();
  // A second poll copies the current reading into the previous one, so a stray value in either
  // would show below.
  PollJoystick();
  const DIJOYSTATE2 zero{};
  EXPECT_EQ(std::memcmp(&joystickState, &zero, sizeof(zero)), 0);
  EXPECT_EQ(std::memcmp(&previousJoystickState, &zero, sizeof(zero)), 0);
  EXPECT_EQ(FirstJoystickButton(), -1);
  EXPECT_EQ(ChangedJoystickSlider(), -1);
  EXPECT_TRUE(std::filesystem::exists("mySettings"));
}

TEST_F(InputTest, ControllerIndexOutsideTheTableOpensNothing) {
  int stick = AttachStick("Stick");
  StartInput();
  host::SetTestJoystickButton(stick, 4, true);
  PollJoystick();
  ASSERT_EQ(FirstJoystickButton(), 4);
  // OpenJoystick returns 0 when it opens a stick and 1 when it does not. An index outside the
  // table also gives up the stick that was open.
  EXPECT_EQ(OpenJoystick(-1), 1);
  EXPECT_EQ(joystickPresent, 0);
  PollJoystick();
  EXPECT_EQ(FirstJoystickButton(), -1);
  EXPECT_EQ(joystickState.rgbButtons[4], 0) << "the last reading is not left behind";
}

TEST_F(InputTest, MouseMovementIsReadOnceAndAFailedReadMovesNothing) {
  InitInput();
  host::AddMouseMotion(7, -2, 120);
  host::SetMouseButton(1, true);
  PollMouse();
  EXPECT_EQ(mouseState.lX, 7);
  EXPECT_EQ(mouseState.lY, -2);
  EXPECT_EQ(mouseState.lZ, 120);
  EXPECT_EQ(mouseState.rgbButtons[1], 0x80);

  // Movement is relative and used up by the poll that reads it, while a held button goes on
  // reading 0x80.
  PollMouse();
  EXPECT_EQ(mouseState.lX, 0);
  EXPECT_EQ(mouseState.rgbButtons[1], 0x80);

  // Leaves values other than zero in mouseState, so the zeros after the failed read show that it
  // was cleared.
  host::AddMouseMotion(9, 9, -120);
  PollMouse();
  host::AddMouseMotion(4, 4, 0);
  host::LoseMouse();
  PollMouse();  // fails and takes the mouse back
  EXPECT_EQ(mouseState.lX, 0);
  EXPECT_EQ(mouseState.lY, 0);
  EXPECT_EQ(mouseState.lZ, 0);

  host::AddMouseMotion(2, 3, 0);
  PollMouse();
  // The 4, 4 added before the mouse was lost is gone for good: the poll reads 2 and 3, not 6 and
  // 7.
  EXPECT_EQ(mouseState.lX, 2);
  EXPECT_EQ(mouseState.lY, 3);
}

TEST_F(InputTest, AHeldKeyTypesOnceUntilReleased) {
  // Frames of a text field taking 'A' (its own slot) and the full stop
  // (a slot the field names).
  struct Frame {
    bool aHeld;
    bool periodHeld;
    bool aTyped;
    bool periodTyped;
  };
  // A key types in the first frame that finds it held, then not again until a frame has found it
  // up. 'A' types in the second frame and again in the seventh, after its release in the sixth.
  // The two keys do not affect each other.
  const Frame frames[] = {
      {false, false, false, false}, {true, false, true, false},  {true, true, false, true},
      {true, true, false, false},   {true, true, false, false},  {false, true, false, false},
      {true, false, true, false},   {true, true, false, true},
  };
  int frame = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(frame++);
    host::SetKeyHeld('A', f.aHeld);
    host::SetKeyHeld(VK_OEM_PERIOD, f.periodHeld);
    // Both keys are asked for in each frame, held or not, so that a release is noticed as well as
    // a press.
    EXPECT_EQ(TakeLatchedKey('A', 'A'), f.aTyped);
    EXPECT_EQ(TakeLatchedKey(VK_OEM_PERIOD, 110), f.periodTyped);
  }
}

}  // namespace

namespace {

// The notice is drawn on the visible surface, so these tests need a display. Input is reset before
// the display is taken down.
class JoystickNoticeTest : public testSupport::DisplayFixture {
 protected:
  void TearDown() override {
    ResetInput();
    ResetControlSettings();
    testSupport::DisplayFixture::TearDown();
  }
  testSupport::ScopedWorkDir dir;
};

TEST_F(JoystickNoticeTest, NoJoystickShowsFailedInYellowOnTheVisibleSurface) {
  ClearSurface(frontSurface, 0);
  InitInput();
  // Set after InitInput, so that InitJoystick takes the path for no joystick.
  joystickCount = 0;
  EXPECT_EQ(InitJoystick(), 0);
  int yellowInside = 0;
  int yellowOutside = 0;
  for (int y = 0; y < frontSurface->height; ++y) {
    for (int x = 0; x < frontSurface->width; ++x) {
      if (frontSurface->Row(y)[x] != 0xFFE0) continue;
      // The text has to stay in the 100 by 20 area from 380, 295. More than 20 yellow pixels
      // inside show that something was written, without tying the test to the exact shapes of the
      // letters.
      bool inside = x >= 380 && x < 480 && y >= 295 && y < 315;
      ++(inside ? yellowInside : yellowOutside);
    }
  }
  EXPECT_GT(yellowInside, 20);
  EXPECT_EQ(yellowOutside, 0);
}

}  // namespace

namespace {

class InputStartupTest : public testSupport::StartupFixture {};

TEST_F(InputStartupTest, StartUpKeepsTheStoredControllerAndShutdownReleasesInput) {
  struct Case {
    const char* name;
    std::string file;
    int controllerIndex;
  };
  // No stick is attached, yet the stored 2 must survive start-up. The second file ends after the X
  // dead zone, so the index stays 0 and the Y dead zone keeps its start value of 700.
  const Case cases[] = {
      {"stored choice", "500\r\n700\r\n0\r\n3\r\n127\r\n127\r\n4\r\n2\r\n5\r\n127\r\n2\r\n", 2},
      {"no stored choice", "650\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testSupport::WriteFile("mySettings", c.file);
    // Without this the index 2 of the first row would still be in place for the second, whose file
    // has no index to replace it.
    controlSettings = ControlSettings{};
    InitGame();  // no joystick attached
    EXPECT_NE(directInput, nullptr);
    EXPECT_NE(mouseDevice, nullptr);
    EXPECT_EQ(joystickPresent, 0);
    EXPECT_EQ(controlSettings.controllerIndex, c.controllerIndex);
    EXPECT_EQ(controlSettings.deadZoneY, 700);
    ShutdownGame();
    // The pointers must be null again, and the next round then shows that start-up works after a
    // shutdown.
    EXPECT_EQ(directInput, nullptr);
    EXPECT_EQ(mouseDevice, nullptr);
  }
}

}  // namespace
