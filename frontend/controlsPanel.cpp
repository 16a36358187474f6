#include "frontend/controlsPanel.h"

#include <cstdio>

#include "frontend/controlSettings.h"
#include "frontend/mainMenu.h"
#include "host/keyboard.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"

int bindingWaitRow = -1;
int lobbyClickDelay = 0;

namespace {

constexpr DWORD OUTLINE_GREEN = 0x1FE0;
constexpr DWORD SLIDER_RED = 0xF800;
constexpr DWORD KNOB_WHITE = 0xFFFF;
constexpr DWORD HOVER_BLUE = 0x00FF;
constexpr DWORD WAITING_RED = 0xF800;
constexpr DWORD ARROW_OUTLINE_WHITE = 0xFFFF;
constexpr DWORD OK_LIT_FILL = 0x1360;

constexpr int PANEL_WIDTH = 640;
constexpr int PANEL_HEIGHT = 190;
constexpr int SLIDER_LENGTH = 140;
// A dead zone runs from 50 (knob at the right: most sensitive) to 950.
constexpr double DEAD_ZONE_LOW = 50.0;
constexpr double DEAD_ZONE_SPAN = 900.0;
constexpr int CONTROLLER_CLICK_DELAY = 100;

const char* const rowLabels[CONTROLS_ROW_COUNT] = {
    "Joystick Sensitivity", "Dig Forward",        "Dig Behind",
    "Dig Left",             "Dig Right",          "Drop Horizontal Bomb",
    "Drop Vertical Bomb",   "Use Rope",           "Select Bomb Slider",
};

struct DeadZoneSlider {
  int barLeft;   // relative to the panel
  int hitTop;    // relative to the panel
  int labelX;    // centre of the label, relative to the panel
  const char* label;
  int ControlSettings::*field;
};

const DeadZoneSlider deadZoneSliders[2] = {
    {155, -2, 225, "x-axis", &ControlSettings::deadZoneX},
    {310, -1, 380, "y-axis", &ControlSettings::deadZoneY},
};

bool Inside(const RECT& rect, int x, int y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

void Outline(const RECT& rect, int thickness, DWORD pixel) {
  DrawRectOutline(rect.left, rect.top, rect.right, rect.bottom, thickness, pixel, backSurface);
}

// The field a row sets; the heading row sets none.
int* RowField(int row) {
  switch (row) {
    case CONTROLS_ROW_DIG_FORWARD: return &controlSettings.digForward;
    case CONTROLS_ROW_DIG_BEHIND: return &controlSettings.digBehind;
    case CONTROLS_ROW_DIG_LEFT: return &controlSettings.digLeft;
    case CONTROLS_ROW_DIG_RIGHT: return &controlSettings.digRight;
    case CONTROLS_ROW_HORIZONTAL_BOMB: return &controlSettings.dropHorizontalBomb;
    case CONTROLS_ROW_VERTICAL_BOMB: return &controlSettings.dropVerticalBomb;
    case CONTROLS_ROW_ROPE: return &controlSettings.useRope;
    case CONTROLS_ROW_BOMB_SLIDER: return &controlSettings.bombSlider;
    default: return nullptr;
  }
}

// Rows 0-4 in the left column, 5-8 in the right; the heading sits a little
// higher and the right column a little lower.
RECT RowRect(int x, int y, int row) {
  const int column = row / 5;
  const int line = row % 5;
  int shift = 0;
  if (row == CONTROLS_ROW_SENSITIVITY) shift = -15;
  if (row >= CONTROLS_ROW_HORIZONTAL_BOMB) shift = 15;
  return RECT{x + 10 + 370 * column, y + 35 + 20 * line + shift, x + 250 + 370 * column,
              y + 49 + 20 * line + shift};
}

// Buttons and sliders are shown counted from 1.
void FormatBinding(char (&text)[32], int row) {
  text[0] = '\0';
  const int* field = RowField(row);
  if (field == nullptr) return;
  if (*field == BINDING_UNUSED) {
    std::snprintf(text, sizeof(text), "unused");
    return;
  }
  // Read from the file unchecked, so the + 1 must not overflow.
  std::snprintf(text, sizeof(text), "%s %lld",
                row == CONTROLS_ROW_BOMB_SLIDER ? "Slider" : "Button",
                static_cast<long long>(*field) + 1);
}

void RunDeadZoneSlider(const DeadZoneSlider& slider, int x, int y, int buttonDown) {
  int& value = controlSettings.*slider.field;
  const int barLeft = x + slider.barLeft;
  const int knobLeft = barLeft + static_cast<int>((1.0 - (static_cast<double>(value) -
                                                           DEAD_ZONE_LOW) / DEAD_ZONE_SPAN) *
                                                  SLIDER_LENGTH);
  FillRectClipped(knobLeft, y, knobLeft + 4, y + 10, KNOB_WHITE, backSurface);

  const RECT hit{barLeft, y + slider.hitTop, barLeft + SLIDER_LENGTH, y + 12};
  if (buttonDown && Inside(hit, cursorX, cursorY)) {
    const double along = static_cast<double>(cursorX - barLeft) / SLIDER_LENGTH;
    value = static_cast<int>((1.0 - along) * DEAD_ZONE_SPAN + DEAD_ZONE_LOW);
  }
}

// The waiting row takes ESC (unbind), a joystick button, or on the slider
// row a moved slider. All three are read, in that order, so a button held
// together with ESC binds the button.
void TakeBinding(int row) {
  int* field = RowField(row);
  if ((GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0) {
    if (field != nullptr) *field = BINDING_UNUSED;
    bindingWaitRow = -1;
    // This press is spent: held on, it does not leave the page as well.
    keyLatches[VK_ESCAPE] = 1;
  }
  const int button = FirstJoystickButton();
  if (button != -1) {
    // The heading and the slider row only stop waiting.
    if (row >= CONTROLS_ROW_DIG_FORWARD && row <= CONTROLS_ROW_ROPE) {
      *field = button;
      // A bomb on a button of its own releases the bomb slider.
      if (row == CONTROLS_ROW_HORIZONTAL_BOMB || row == CONTROLS_ROW_VERTICAL_BOMB) {
        controlSettings.bombSlider = BINDING_UNUSED;
      }
    }
    bindingWaitRow = -1;
  }
  const int slider = ChangedJoystickSlider();
  if (slider != -1 && row == CONTROLS_ROW_BOMB_SLIDER) {
    controlSettings.bombSlider = slider;
    bindingWaitRow = -1;
  }
}

void RunRows(int x, int y, const char (&values)[CONTROLS_ROW_COUNT][32], int buttonDown) {
  for (int row = 0; row < CONTROLS_ROW_COUNT; ++row) {
    const RECT rect = RowRect(x, y, row);
    DrawBitmapText(rowLabels[row], rect.left, rect.top, backSurface, 0);
    DrawBitmapTextRight(bindingWaitRow == row ? "Press any button" : values[row], rect.right,
                        rect.top, backSurface);

    // While a row waits, the others neither light up nor take clicks.
    if (bindingWaitRow == -1 && Inside(rect, cursorX, cursorY)) {
      Outline(rect, 1, HOVER_BLUE);
      if (buttonDown) bindingWaitRow = row;
    }
    if (bindingWaitRow == row) {
      Outline(rect, 2, WAITING_RED);
      TakeBinding(row);
    }
  }
}

// The next controller: past the last one found, or from an index outside
// those found (it comes from the file unchecked), it goes back to the first.
int NextController(int index) {
  if (index < 0 || index >= joystickCount - 1) return 0;
  return index + 1;
}

void RunControllerChoice(int x, int y, int buttonDown) {
  DrawBitmapText("Use this game controller:", x + 5, y + 160, backSurface, 1);
  char controller[128];
  std::snprintf(controller, sizeof(controller), "(%lld) %s",
                static_cast<long long>(controlSettings.controllerIndex) + 1,
                JoystickName(controlSettings.controllerIndex));
  DrawBitmapText(controller, x + 5, y + 175, backSurface, 0);

  if (lobbyClickDelay > 0) --lobbyClickDelay;
  if (!buttonDown) lobbyClickDelay = 0;

  const int w = MeasureText(controller);
  const RECT arrow{x + 5 + w, y + 175, x + 13 + w, y + 183};
  BlitOrRestore(backSurface, &arrow, bombArrowImage, nullptr, DDBLT_WAIT | DDBLT_KEYSRC);
  if (Inside(arrow, cursorX, cursorY) && lobbyClickDelay == 0) {
    Outline(arrow, 1, ARROW_OUTLINE_WHITE);
    if (buttonDown) {
      // Held down, the arrow steps again only after the delay has run out.
      lobbyClickDelay = CONTROLLER_CLICK_DELAY;
      controlSettings.controllerIndex = NextController(controlSettings.controllerIndex);
      OpenJoystick(controlSettings.controllerIndex);
    }
  }

  char count[16];
  std::snprintf(count, sizeof(count), "%d", joystickCount);
  DrawBitmapText(count, x + 500, y + 160, backSurface, 0);
}

void SaveAndLeave() {
  SaveControlSettings();
  BeginMenuTransition(MENU_OPTIONS);
}

void RunOkButton(int x, int y, int buttonDown) {
  const RECT ok{x + 420, y + 170, x + 479, y + 189};
  Outline(ok, 2, OUTLINE_GREEN);
  DrawBitmapTextCentred("OK!", x + 450, y + 174, backSurface);
  if (!Inside(ok, cursorX, cursorY)) return;
  FillRectClipped(ok.left, ok.top, ok.right, ok.bottom, OK_LIT_FILL, backSurface);
  DrawBitmapTextCentred("OK!", x + 450, y + 174, backSurface);
  if (buttonDown) SaveAndLeave();
}

}  // namespace

int DrawJoystickSetupPanel(int x, int y) {
  const int buttonDown = mouseState.rgbButtons[0] != 0;
  PollJoystick();

  // The texts show the settings as they were at the start of the frame.
  char values[CONTROLS_ROW_COUNT][32];
  for (int row = 0; row < CONTROLS_ROW_COUNT; ++row) FormatBinding(values[row], row);
  // While a slider chooses the bomb kind, both bomb actions use the
  // vertical bomb's button.
  if (controlSettings.bombSlider != BINDING_UNUSED) {
    controlSettings.dropHorizontalBomb = controlSettings.dropVerticalBomb;
  }

  DrawBitmapText("Press ESC to save and exit", 5, 5, backSurface, 1);
  FillRectClipped(x, y, x + PANEL_WIDTH, y + PANEL_HEIGHT, 0, backSurface);
  DrawRectOutline(x, y, x + PANEL_WIDTH, y + PANEL_HEIGHT, 2, OUTLINE_GREEN, backSurface);
  for (const DeadZoneSlider& slider : deadZoneSliders) {
    const int barLeft = x + slider.barLeft;
    FillRectClipped(barLeft, y + 5, barLeft + SLIDER_LENGTH, y + 7, SLIDER_RED, backSurface);
    DrawBitmapTextCentred(slider.label, x + slider.labelX, y + 15, backSurface);
  }
  for (const DeadZoneSlider& slider : deadZoneSliders) {
    RunDeadZoneSlider(slider, x, y, buttonDown);
  }

  // ESC, once per press: a waiting row takes it to unbind itself; with no
  // row waiting it saves and leaves as "OK!" does, as the page says.
  if ((GetAsyncKeyState(VK_ESCAPE) & 0x8000) == 0) keyLatches[VK_ESCAPE] = 0;
  RunRows(x, y, values, buttonDown);
  RunControllerChoice(x, y, buttonDown);
  RunOkButton(x, y, buttonDown);
  if (bindingWaitRow == -1 && TakeLatchedKey(VK_ESCAPE, VK_ESCAPE)) SaveAndLeave();
  return 0;
}

void ResetControlsPanel() {
  bindingWaitRow = -1;
  lobbyClickDelay = 0;
}
