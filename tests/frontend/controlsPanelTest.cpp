#include "frontend/controlsPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/controls.h"
#include "common/modes.h"
#include "frontend/controlSettings.h"
#include "frontend/mainMenu.h"
#include "host/ddraw.h"
#include "host/dinput.h"
#include "host/keyboard.h"
#include "host/testing/ddraw.h"
#include "host/testing/dinput.h"
#include "host/testing/keyboard.h"
#include "host/timer.h"
#include "host/window.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "tests/testSupport.h"

namespace {

// The panel where the menu shows it at rest.
constexpr int PX = 80;
constexpr int PY = 210;
constexpr std::uint16_t GREEN = 0x1FE0;
constexpr std::uint16_t RED = 0xF800;
constexpr std::uint16_t WHITE = 0xFFFF;
constexpr std::uint16_t BLUE = 0x00FF;
constexpr std::uint16_t OK_LIT = 0x1360;
constexpr std::uint16_t ARROW_PIXEL = 0x7BEF;
// Where the cursor rests when a frame only looks: on nothing of the panel.
constexpr int PARK_X = 700;
constexpr int PARK_Y = 100;


// The SDL axis value that reads as `value` on the -1000..1000 scale.
int RawFor(int value) {
  return static_cast<int>(std::lround((value + 1000) * 65535.0 / 2000.0)) - 32768;
}

// The screen rectangle of panel row 0-8.
RECT Row(int row) {
  const int column = row / 5;
  const int line = row % 5;
  const int shift = row == 0 ? -15 : row >= 5 ? 15 : 0;
  return RECT{PX + 10 + 370 * column, PY + 35 + 20 * line + shift, PX + 250 + 370 * column,
              PY + 49 + 20 * line + shift};
}

const char* const kLabels[9] = {
    "Joystick Sensitivity", "Dig Forward", "Dig Behind", "Dig Left", "Dig Right",
    "Drop Horizontal Bomb", "Drop Vertical Bomb", "Use Rope", "Select Bomb Slider",
};

bool SameSettings(const ControlSettings& a, const ControlSettings& b) {
  return std::memcmp(&a, &b, sizeof(ControlSettings)) == 0;
}

struct Text {
  std::string text;
  int x, y;
};

void ResetPanelState() {
  ResetControlSettings();
  ResetControlsPanel();
  ResetInput();
  ResetMainMenu();
  menuPage = MENU_CONTROLS;
  menuTargetPage = MENU_CONTROLS;
  ResetModes();
  menuMode = 1;
  cursorX = PARK_X;
  cursorY = PARK_Y;
}

// The panel on the display with the bitmap font, the mouse and, when a test
// attaches them, virtual joysticks; every setting starts at its default.
class ControlsPanelTest : public testSupport::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    bombArrowImage = CreateImageSurface(8, 8);
    ClearSurface(bombArrowImage, ARROW_PIXEL);
    reference_ = CreateImageSurface(800, 600);
    ResetPanelState();
    InitInput();
    host::SetMouseButton(0, false);
    PollMouse();
  }
  void TearDown() override {
    host::SetMouseButton(0, false);
    host::ReleaseAllKeys();
    ReleaseComObject(reference_);
    DisplayFixture::TearDown();  // also lets the joystick go
    host::DetachTestJoysticks();
    ResetPanelState();
    ResetMainMenu();
  }

  // Attaches sticks with X, Y, twist and two sliders, 60 buttons and a hat,
  // then finds them and opens the chosen one as start-up does.
  void StartJoysticks(std::initializer_list<const char*> names) {
    for (const char* name : names) sticks_.push_back(host::AttachTestJoystick(name, 5, 60, 1));
    for (int stick : sticks_) ASSERT_GE(stick, 0);
    ASSERT_EQ(InitJoystick(), 0);
    ASSERT_EQ(joystickPresent, 1);
    PollJoystick();
  }

  // One frame of the panel with the cursor at (x, y) and the left button
  // held or not.
  void Frame(int x, int y, bool held) {
    cursorX = x;
    cursorY = y;
    host::SetMouseButton(0, held);
    PollMouse();
    ClearSurface(backSurface, 0);
    EXPECT_EQ(DrawJoystickSetupPanel(PX, PY), 0);
  }
  void Look() { Frame(PARK_X, PARK_Y, false); }
  void ClickRow(int row) {
    const RECT r = Row(row);
    Frame(r.left + 20, r.top + 5, true);
    host::SetMouseButton(0, false);
  }
  std::uint16_t At(int x, int y) const { return backSurface->Row(y)[x]; }

  // Whether `area` of the back buffer shows exactly these texts on black.
  ::testing::AssertionResult Shows(const RECT& area, std::initializer_list<Text> texts) {
    ClearSurface(reference_, 0);
    for (const Text& t : texts) DrawBitmapText(t.text.c_str(), t.x, t.y, reference_, 1);
    if (testSupport::CutPixels(backSurface, area) == testSupport::CutPixels(reference_, area)) return ::testing::AssertionSuccess();
    std::string what;
    for (const Text& t : texts) what += " \"" + t.text + "\"";
    return ::testing::AssertionFailure() << "area " << area.left << "," << area.top
                                         << " does not show" << (what.empty() ? " nothing" : what);
  }
  // A row's label at its left and `value` right-aligned at its right. The
  // x-axis label reaches down into the heading row.
  ::testing::AssertionResult RowShows(int row, const std::string& value) {
    const RECT r = Row(row);
    const Text label{kLabels[row], static_cast<int>(r.left), static_cast<int>(r.top)};
    const Text shown{value, static_cast<int>(r.right) - MeasureText(value.c_str()),
                     static_cast<int>(r.top)};
    if (row != 0) return Shows(r, {label, shown});
    return Shows(r, {label, shown, {"x-axis", PX + 225 - MeasureText("x-axis") / 2, PY + 15}});
  }
  // The controller arrow for the text the panel shows now.
  RECT Arrow() const {
    char text[128];
    std::snprintf(text, sizeof(text), "(%lld) %s",
                  static_cast<long long>(controlSettings.controllerIndex) + 1,
                  JoystickName(controlSettings.controllerIndex));
    const int w = MeasureText(text);
    return RECT{PX + 5 + w, PY + 175, PX + 13 + w, PY + 183};
  }
  // The controller line shows `text` before the arrow.
  ::testing::AssertionResult ControllerShows(const char* text) {
    return Shows(RECT{PX, PY + 175, Arrow().left, PY + 190}, {{text, PX + 5, PY + 175}});
  }
  void ClickArrow() {
    const RECT a = Arrow();
    Frame(a.left + 3, a.top + 3, true);
  }

  IDirectDrawSurface7* reference_ = nullptr;
  std::vector<int> sticks_;
  testSupport::ScopedWorkDir dir;
};

TEST_F(ControlsPanelTest, DefaultsShowTheirBindingsAndThePanelKeepsItsPlaces) {
  Look();
  const char* const values[9] = {"",         "Button 1", "Button 4", "unused", "unused",
                                 "Button 5", "Button 3", "Button 6", "unused"};
  for (int row = 0; row < 9; ++row) EXPECT_TRUE(RowShows(row, values[row])) << "row " << row;

  EXPECT_TRUE(Shows(RECT{0, 0, 300, 25}, {{"Press ESC to save and exit", 5, 5}}));
  // The panel: black inside a 2-pixel green frame.
  EXPECT_EQ(At(PX - 2, PY - 2), GREEN);
  EXPECT_EQ(At(PX - 1, PY + 100), GREEN);
  EXPECT_EQ(At(PX - 3, PY + 100), 0);
  EXPECT_EQ(At(PX + 641, PY + 189), GREEN);
  EXPECT_EQ(At(PX + 639, PY + 190), GREEN);
  EXPECT_EQ(At(PX + 600, PY + 100), 0);
  // The bars, the knobs of the default dead zones (500: 70 in, 700: 38 in)
  // and the axis labels.
  EXPECT_EQ(At(PX + 155, PY + 5), RED);
  EXPECT_EQ(At(PX + 294, PY + 6), RED);
  EXPECT_EQ(At(PX + 295, PY + 6), 0);
  EXPECT_EQ(At(PX + 155, PY + 7), 0);
  EXPECT_EQ(At(PX + 310, PY + 5), RED);
  EXPECT_EQ(At(PX + 449, PY + 6), RED);
  for (int dx = 0; dx < 4; ++dx) {
    EXPECT_EQ(At(PX + 155 + 70 + dx, PY), WHITE);
    EXPECT_EQ(At(PX + 155 + 70 + dx, PY + 9), WHITE);
    EXPECT_EQ(At(PX + 310 + 38 + dx, PY + 5), WHITE);
  }
  EXPECT_EQ(At(PX + 155 + 69, PY + 5), RED);
  EXPECT_EQ(At(PX + 155 + 74, PY + 5), RED);
  EXPECT_EQ(At(PX + 155 + 70, PY + 10), 0);
  const int xw = MeasureText("x-axis");
  const int yw = MeasureText("y-axis");
  EXPECT_TRUE(Shows(RECT{PX, PY + 12, PX + 300, PY + 34},
                    {{"x-axis", PX + 225 - xw / 2, PY + 15}, {kLabels[0], PX + 10, PY + 20}}));
  EXPECT_TRUE(Shows(RECT{PX + 305, PY + 12, PX + 455, PY + 32},
                    {{"y-axis", PX + 380 - yw / 2, PY + 15}}));

  // The controller: its heading, "(1)" and the first name, the arrow after
  // it, and the count of joysticks found.
  const RECT a = Arrow();
  EXPECT_TRUE(Shows(RECT{PX, PY + 158, a.left, PY + 190},
                    {{"Use this game controller:", PX + 5, PY + 160},
                     {"(1) No game device found.", PX + 5, PY + 175}}));
  EXPECT_EQ(At(a.left, a.top), ARROW_PIXEL);
  EXPECT_EQ(At(a.right - 1, a.bottom - 1), ARROW_PIXEL);
  EXPECT_EQ(At(a.right, a.top), 0);
  EXPECT_TRUE(Shows(RECT{PX + 495, PY + 158, PX + 530, PY + 175}, {{"0", PX + 500, PY + 160}}));

  // "OK!" in its frame, not lit.
  const int okw = MeasureText("OK!");
  EXPECT_TRUE(Shows(RECT{PX + 420, PY + 170, PX + 479, PY + 189},
                    {{"OK!", PX + 450 - okw / 2, PY + 174}}));
  EXPECT_EQ(At(PX + 418, PY + 168), GREEN);
  EXPECT_EQ(At(PX + 480, PY + 190), GREEN);
}

TEST_F(ControlsPanelTest, ADeadZoneClickSetsTheValueForItsPlaceOnTheBar) {
  struct Case {
    const char* name;
    int x, y;  // relative to the panel
    int deadZoneX, deadZoneY;
  } cases[] = {
      {"x left end", 155, 5, 950, 700},
      {"x middle", 155 + 70, 5, 500, 700},
      {"x last pixel", 155 + 139, 5, 56, 700},
      {"x double precision, not 455", 155 + 77, 5, 454, 700},
      {"x double precision, not 230", 155 + 112, 5, 229, 700},
      {"x past the bar", 155 + 140, 5, 500, 700},
      {"x before the bar", 154, 5, 500, 700},
      {"x hit top", 155 + 70, -2, 500, 700},
      {"x above the hit top", 155 + 10, -3, 500, 700},
      {"x hit bottom is exclusive", 155 + 10, 12, 500, 700},
      {"x last hit line", 155, 11, 950, 700},
      {"y left end", 310, 5, 500, 950},
      {"y last pixel", 310 + 139, 5, 500, 56},
      {"y double precision", 310 + 77, 5, 500, 454},
      {"y hit top", 310 + 112, -1, 500, 229},
      {"y above its hit top", 310 + 10, -2, 500, 700},
      {"y past the bar", 310 + 140, 5, 500, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controlSettings = ControlSettings{};
    Frame(PX + c.x, PY + c.y, true);
    EXPECT_EQ(controlSettings.deadZoneX, c.deadZoneX);
    EXPECT_EQ(controlSettings.deadZoneY, c.deadZoneY);
  }

  // No click, no change; the knob shows the new value from the next frame.
  controlSettings = ControlSettings{};
  Frame(PX + 155, PY + 5, false);
  EXPECT_EQ(controlSettings.deadZoneX, 500);
  Frame(PX + 155, PY + 5, true);
  Look();
  EXPECT_EQ(At(PX + 155, PY + 3), WHITE) << "950 puts the knob at the left end";
  EXPECT_EQ(At(PX + 155 + 70, PY + 3), 0);
}

TEST_F(ControlsPanelTest, AWaitingRowTakesTheFirstJoystickButton) {
  StartJoysticks({"Pad"});
  const int stick = sticks_[0];
  struct Case {
    int row;
    int button;
    int ControlSettings::*field;
    const char* shown;
    bool releasesSlider;
  } cases[] = {
      {1, 0, &ControlSettings::digForward, "Button 1", false},
      {2, 49, &ControlSettings::digBehind, "Button 50", false},
      {3, 7, &ControlSettings::digLeft, "Button 8", false},
      {4, 1, &ControlSettings::digRight, "Button 2", false},
      {5, 11, &ControlSettings::dropHorizontalBomb, "Button 12", true},
      {6, 9, &ControlSettings::dropVerticalBomb, "Button 10", true},
      {7, 3, &ControlSettings::useRope, "Button 4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kLabels[c.row]);
    controlSettings = ControlSettings{};
    controlSettings.bombSlider = 1;
    ClickRow(c.row);
    ASSERT_EQ(bindingWaitRow, c.row);
    const RECT r = Row(c.row);
    EXPECT_EQ(At(r.left - 2, r.top - 2), RED);
    EXPECT_EQ(At(r.right + 1, r.bottom + 1), RED);

    Look();
    EXPECT_EQ(bindingWaitRow, c.row) << "nothing times the wait out";
    EXPECT_TRUE(RowShows(c.row, "Press any button"));

    host::SetTestJoystickButton(stick, c.button, true);
    if (c.button != 0) host::SetTestJoystickButton(stick, c.button + 1, true);  // not the first
    Look();
    EXPECT_EQ(bindingWaitRow, -1);
    EXPECT_EQ(controlSettings.*c.field, c.button);
    EXPECT_EQ(controlSettings.bombSlider, c.releasesSlider ? BINDING_UNUSED : 1);
    host::SetTestJoystickButton(stick, c.button, false);
    host::SetTestJoystickButton(stick, c.button + 1, false);

    Look();
    EXPECT_TRUE(RowShows(c.row, c.shown));
    EXPECT_EQ(bindingWaitRow, -1);
  }
}

TEST_F(ControlsPanelTest, TheSliderRowTakesAMovedSliderAndTheHorizontalBombFollows) {
  StartJoysticks({"Pad"});
  const int stick = sticks_[0];
  controlSettings.dropVerticalBomb = 6;

  ClickRow(8);
  ASSERT_EQ(bindingWaitRow, 8);
  host::SetTestJoystickAxis(stick, 4, 20000);  // the second slider
  Look();
  EXPECT_EQ(bindingWaitRow, -1);
  EXPECT_EQ(controlSettings.bombSlider, 1);
  EXPECT_EQ(controlSettings.dropHorizontalBomb, 4) << "not before the next frame";

  Look();
  EXPECT_TRUE(RowShows(8, "Slider 2"));
  EXPECT_EQ(controlSettings.dropHorizontalBomb, 6);
  EXPECT_TRUE(RowShows(5, "Button 5")) << "the texts are built before the bomb rule";
  Look();
  EXPECT_TRUE(RowShows(5, "Button 7"));
  EXPECT_TRUE(RowShows(6, "Button 7"));

  ClickRow(8);
  host::SetTestJoystickAxis(stick, 3, RawFor(-600));  // the first slider
  Look();
  EXPECT_EQ(controlSettings.bombSlider, 0);
  Look();
  EXPECT_TRUE(RowShows(8, "Slider 1"));

  // A moved slider means nothing to a button row: it keeps waiting.
  ClickRow(1);
  host::SetTestJoystickAxis(stick, 3, RawFor(300));
  Look();
  EXPECT_EQ(bindingWaitRow, 1);
  EXPECT_EQ(controlSettings.digForward, 0);
}

TEST_F(ControlsPanelTest, RowsThatBindNoButtonStopWaitingAtAButtonWithoutAChange) {
  StartJoysticks({"Pad"});
  const int stick = sticks_[0];
  for (int row : {0, 8}) {
    SCOPED_TRACE(kLabels[row]);
    controlSettings = ControlSettings{};
    const ControlSettings before = controlSettings;
    ClickRow(row);
    ASSERT_EQ(bindingWaitRow, row);
    Look();
    EXPECT_TRUE(RowShows(row, "Press any button"));
    host::SetTestJoystickButton(stick, 2, true);
    Look();
    host::SetTestJoystickButton(stick, 2, false);
    EXPECT_EQ(bindingWaitRow, -1);
    EXPECT_TRUE(SameSettings(controlSettings, before));
  }
}

TEST_F(ControlsPanelTest, EscUnbindsTheWaitingRowButAButtonHeldWithItWins) {
  StartJoysticks({"Pad"});
  const int stick = sticks_[0];
  struct Case {
    int row;
    bool button;  // button 5 held together with ESC
    int ControlSettings::*field;
    int expected;
  } cases[] = {
      {1, false, &ControlSettings::digForward, BINDING_UNUSED},
      {6, false, &ControlSettings::dropVerticalBomb, BINDING_UNUSED},
      {7, false, &ControlSettings::useRope, BINDING_UNUSED},
      {8, false, &ControlSettings::bombSlider, BINDING_UNUSED},
      {2, true, &ControlSettings::digBehind, 5},
      {0, false, nullptr, 0},  // the heading: only the wait ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kLabels[c.row]);
    controlSettings = ControlSettings{};
    controlSettings.bombSlider = 0;
    controlSettings.dropHorizontalBomb = controlSettings.dropVerticalBomb;
    const ControlSettings before = controlSettings;
    ClickRow(c.row);
    ASSERT_EQ(bindingWaitRow, c.row);
    host::SetKeyHeld(VK_ESCAPE, true);
    if (c.button) host::SetTestJoystickButton(stick, 5, true);
    Look();
    host::SetKeyHeld(VK_ESCAPE, false);
    host::SetTestJoystickButton(stick, 5, false);
    EXPECT_EQ(bindingWaitRow, -1);
    if (c.field == nullptr) {
      EXPECT_TRUE(SameSettings(controlSettings, before));
    } else {
      EXPECT_EQ(controlSettings.*c.field, c.expected);
    }
  }

  // The ESC that ended a wait, held on, does not leave the page too.
  ClickRow(3);
  host::SetKeyHeld(VK_ESCAPE, true);
  for (int frame = 0; frame < 3; ++frame) Look();
  host::SetKeyHeld(VK_ESCAPE, false);
  Look();
  EXPECT_EQ(bindingWaitRow, -1);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  EXPECT_EQ(testSupport::ReadFile("mySettings"), "");  // read at start-up, never written
}

TEST_F(ControlsPanelTest, EscWithNoRowWaitingSavesAndReturnsAsOkDoes) {
  controlSettings.deadZoneY = 300;
  controlSettings.useRope = 9;
  host::SetKeyHeld(VK_ESCAPE, true);
  Look();
  EXPECT_EQ(testSupport::ReadFile("mySettings"),
            "500\r\n300\r\n0\r\n3\r\n127\r\n127\r\n4\r\n2\r\n9\r\n127\r\n0\r\n");
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_OPTIONS);

  // Once per press: held on while the page slides out, it saves no more.
  std::filesystem::remove("mySettings");
  Look();
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_FALSE(std::filesystem::exists("mySettings"));
}

TEST_F(ControlsPanelTest, WhileOneRowWaitsNoOtherRowLightsUpOrTakesAClick) {
  // Without a joystick a waiting row waits until ESC.
  const RECT r3 = Row(3);
  Frame(r3.left + 5, r3.top + 5, false);
  EXPECT_EQ(At(r3.left - 1, r3.top - 1), BLUE);
  EXPECT_EQ(At(r3.left - 2, r3.top - 2), 0);
  EXPECT_EQ(bindingWaitRow, -1);

  ClickRow(2);
  for (int k = 0; k < 3; ++k) {
    Frame(r3.left + 5, r3.top + 5, true);
    EXPECT_EQ(bindingWaitRow, 2);
    EXPECT_EQ(At(r3.left - 1, r3.top - 1), 0);
    EXPECT_TRUE(RowShows(3, "unused"));
  }
  const RECT r2 = Row(2);
  Frame(r2.left + 5, r2.top + 5, false);
  EXPECT_EQ(At(r2.left - 1, r2.top - 1), RED) << "the waiting row keeps its red frame";
  EXPECT_EQ(At(r2.left - 2, r2.top - 2), RED);

  host::SetKeyHeld(VK_ESCAPE, true);
  Look();
  host::SetKeyHeld(VK_ESCAPE, false);
  EXPECT_EQ(bindingWaitRow, -1);
  EXPECT_EQ(controlSettings.digBehind, BINDING_UNUSED);
  EXPECT_EQ(controlSettings.digLeft, BINDING_UNUSED) << "untouched: its default";

  // The rows' edges: left and top inside, right and bottom outside.
  struct Case {
    int x, y;
    int row;  // -1: none
  } cases[] = {
      {Row(0).left, Row(0).top, 0},          {Row(0).right - 1, Row(0).bottom - 1, 0},
      {Row(0).right, Row(0).top, -1},        {Row(1).left, Row(1).top - 1, -1},
      {Row(5).left, Row(5).top, 5},          {Row(8).right - 1, Row(8).bottom - 1, 8},
      {Row(8).left, Row(8).bottom, -1},      {Row(4).left, Row(4).bottom - 1, 4},
  };
  for (const Case& c : cases) {
    bindingWaitRow = -1;
    Frame(c.x, c.y, true);
    EXPECT_EQ(bindingWaitRow, c.row) << c.x << "," << c.y;
  }
  bindingWaitRow = -1;
}

TEST_F(ControlsPanelTest, TheArrowStepsToTheNextControllerAndOpensIt) {
  StartJoysticks({"First", "Second"});
  controlSettings.controllerIndex = 1;
  ASSERT_EQ(OpenJoystick(1), 0);
  Look();
  EXPECT_TRUE(ControllerShows("(2) Second"));
  EXPECT_TRUE(Shows(RECT{PX + 495, PY + 158, PX + 530, PY + 175}, {{"2", PX + 500, PY + 160}}));

  // Under the cursor the arrow gets a white frame; a click wraps to 0 and
  // opens the first joystick at once.
  const RECT a = Arrow();
  Frame(a.left, a.top, false);
  EXPECT_EQ(At(a.left - 1, a.top - 1), WHITE);
  ClickArrow();
  EXPECT_EQ(controlSettings.controllerIndex, 0);
  EXPECT_EQ(lobbyClickDelay, 100);
  host::SetTestJoystickButton(sticks_[0], 4, true);
  host::SetTestJoystickButton(sticks_[1], 2, true);
  PollJoystick();
  EXPECT_EQ(FirstJoystickButton(), 4) << "the first joystick is open";
  host::SetTestJoystickButton(sticks_[0], 4, false);
  host::SetTestJoystickButton(sticks_[1], 2, false);

  // Held down, it does not step again until the delay has run out.
  for (int k = 1; k < 100; ++k) {
    ClickArrow();
    ASSERT_EQ(controlSettings.controllerIndex, 0) << k;
  }
  ClickArrow();
  EXPECT_EQ(controlSettings.controllerIndex, 1);
  // Letting go ends the delay: the next press steps at once.
  Frame(a.left, a.top, false);
  EXPECT_EQ(lobbyClickDelay, 0);
  ClickArrow();
  EXPECT_EQ(controlSettings.controllerIndex, 0);
}

TEST_F(ControlsPanelTest, AControllerIndexFromTheFileOutsideThoseFoundStepsToTheFirst) {
  StartJoysticks({"First", "Second"});
  struct Case {
    int index;
    const char* shown;
  } cases[] = {
      {7, "(8) First"},  // names past the table show the first entry
      {-3, "(-2) First"},
      {INT_MAX, "(2147483648) First"},
      {3, "(4) four"},  // inside the table, but no fourth joystick was found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    testSupport::WriteFile("mySettings", "500\n700\n0\n3\n127\n127\n4\n2\n5\n127\n" +
                                             std::to_string(c.index) + "\n");
    LoadControlSettings();
    ASSERT_EQ(controlSettings.controllerIndex, c.index);
    Look();
    EXPECT_TRUE(ControllerShows(c.shown));
    lobbyClickDelay = 0;
    ClickArrow();
    EXPECT_EQ(controlSettings.controllerIndex, 0);
    EXPECT_EQ(joystickPresent, 1);
    host::SetMouseButton(0, false);
  }
}

TEST_F(ControlsPanelTest, WithoutAJoystickTheArrowStaysOnTheFirstAndShowsTheFailure) {
  ASSERT_EQ(joystickCount, 0);
  Look();
  EXPECT_EQ(FirstJoystickButton(), -1);
  const DWORD before = timeGetTime();
  ClickArrow();
  EXPECT_GE(timeGetTime() - before, 1500u) << "the failure notice is shown for 1.5 s";
  EXPECT_EQ(controlSettings.controllerIndex, 0);
  EXPECT_EQ(joystickPresent, 0);
  Look();
  EXPECT_TRUE(ControllerShows("(1) No game device found."));
}

TEST_F(ControlsPanelTest, OkSavesTheSettingsAndSlidesToTheOptionsPage) {
  const RECT ok{PX + 420, PY + 170, PX + 479, PY + 189};
  Frame(ok.left, ok.top, false);
  EXPECT_EQ(At(ok.left, ok.top), OK_LIT);
  EXPECT_EQ(At(ok.right - 1, ok.bottom - 1), OK_LIT);
  EXPECT_FALSE(std::filesystem::exists("mySettings")) << "only a click saves";
  EXPECT_EQ(menuSlideState, MENU_SLIDE_NONE);
  Frame(ok.right, ok.top, true);
  EXPECT_FALSE(std::filesystem::exists("mySettings"));

  controlSettings.deadZoneX = 950;
  controlSettings.digLeft = 8;
  controlSettings.bombSlider = 1;  // the horizontal bomb follows the vertical one
  controlSettings.controllerIndex = 2;
  frameParity = -1;  // "OK!" takes a click in any frame
  Frame(ok.right - 1, ok.bottom - 1, true);
  EXPECT_EQ(testSupport::ReadFile("mySettings"),
            "950\r\n700\r\n0\r\n3\r\n8\r\n127\r\n2\r\n2\r\n5\r\n1\r\n2\r\n");
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_OPTIONS);
}

// The controls page inside the menu, driven by the host's mouse alone.
class ControlsPageTest : public ControlsPanelTest {
 protected:
  void SetUp() override {
    ControlsPanelTest::SetUp();
    menuBackgroundImage = CreateImageSurface(400, 304);
    menuButtonsImage = CreateImageSurface(200, 384);
    menuButtonsLitImage = CreateImageSurface(200, 384);
    cursorImage = CreateImageSurface(16, 16);  // black: transparent
    menuPage = MENU_OPTIONS;
    menuTargetPage = MENU_OPTIONS;
  }
  // Presses and lets go over one menu pass; returns whether it presented.
  bool Click() {
    host::SetMouseButton(0, true);
    const int before = host::PresentCount();
    RunMainMenu();
    host::SetMouseButton(0, false);
    return host::PresentCount() != before;
  }
  void MoveTo(int x, int y) {
    host::AddMouseMotion(x - cursorX, y - cursorY, 0);
    RunMainMenu();
    ASSERT_EQ(cursorX, x);
    ASSERT_EQ(cursorY, y);
  }
  void RunUntilAtRest() {
    for (int k = 0; k < 200; ++k) {
      RunMainMenu();
      if (menuSlideState == MENU_SLIDE_NONE) return;
    }
    FAIL() << "the slide never ended";
  }
  std::uint16_t Shown(int x, int y) const { return frontSurface->Row(y)[x]; }
};

TEST_F(ControlsPageTest, TheControlsButtonReloadsTheFileAndOkSavesAndReturns) {
  testSupport::WriteFile("mySettings", "300\n700\n0\n3\n127\n127\n4\n2\n5\n127\n0\n");
  controlSettings.digForward = 9;  // changed but never confirmed
  MoveTo(400, 260);                // the controls button, position 1
  EXPECT_FALSE(Click()) << "the menu leaves the frame unpresented";
  EXPECT_EQ(controlSettings.deadZoneX, 300);
  EXPECT_EQ(controlSettings.digForward, 0);
  EXPECT_EQ(menuSlideState, MENU_SLIDE_OUT);
  EXPECT_EQ(menuTargetPage, MENU_CONTROLS);

  // The panel slides in with the page and rests at (80, 210).
  RunUntilAtRest();
  ASSERT_EQ(menuPage, MENU_CONTROLS);
  // (Its top-left corner lies under the menu's "Check Updates" box.)
  EXPECT_EQ(Shown(PX + 300, PY - 2), GREEN);
  EXPECT_EQ(Shown(PX + 641, PY + 100), GREEN);
  EXPECT_EQ(Shown(PX + 155 + 101, PY + 3), WHITE) << "the knob of dead zone 300";

  // A dead-zone click, then "OK!".
  MoveTo(PX + 155 + 70, PY + 5);
  Click();
  EXPECT_EQ(controlSettings.deadZoneX, 500);
  MoveTo(PX + 440, PY + 180);
  EXPECT_EQ(Shown(PX + 421, PY + 171), OK_LIT);
  Click();
  EXPECT_EQ(testSupport::ReadFile("mySettings"),
            "500\r\n700\r\n0\r\n3\r\n127\r\n127\r\n4\r\n2\r\n5\r\n127\r\n0\r\n");
  EXPECT_EQ(menuTargetPage, MENU_OPTIONS);
  RunUntilAtRest();
  EXPECT_EQ(menuPage, MENU_OPTIONS);
}

}  // namespace
