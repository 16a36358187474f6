// "mySettings", the joystick settings. The input is 8 bytes of joystick
// (the stick's x and y, the first 32 buttons held), then the file. The
// dead zones read are within their range; what was read is written back by
// the game's writer and reads back the same; then the settings are used as
// the game uses them: the controller chosen is opened, the stick is read
// through the dead zones (a reading that survives them lies outside them),
// every binding is asked for its button (a button held answers for the
// bindings to it, nothing else does), and the controls page is drawn.
#include <cstdlib>
#include <string>

#include "common/controls.h"
#include "frontend/controlSettings.h"
#include "frontend/controlsPanel.h"
#include "fuzz/fuzzGame.h"
#include "fuzz/fuzzInput.h"
#include "fuzz/fuzzTargets.h"
#include "host/testing/dinput.h"
#include "platform/input.h"

namespace fuzz {

namespace {

constexpr const char* SETTINGS_FILE = "mySettings";
constexpr int STICK = 0;  // the fuzz game's one test joystick
constexpr int STICK_BUTTONS = 32;

constexpr int ControlSettings::* const bindings[] = {
    &ControlSettings::digForward,         &ControlSettings::digBehind, &ControlSettings::digLeft,
    &ControlSettings::digRight,           &ControlSettings::dropHorizontalBomb,
    &ControlSettings::dropVerticalBomb,   &ControlSettings::useRope,
};

bool Same(const ControlSettings& a, const ControlSettings& b) {
  return a.deadZoneX == b.deadZoneX && a.deadZoneY == b.deadZoneY && a.digForward == b.digForward &&
         a.digBehind == b.digBehind && a.digLeft == b.digLeft && a.digRight == b.digRight &&
         a.dropHorizontalBomb == b.dropHorizontalBomb && a.dropVerticalBomb == b.dropVerticalBomb &&
         a.useRope == b.useRope && a.bombSlider == b.bombSlider && a.controllerIndex == b.controllerIndex;
}

void HoldStick(int x, int y, std::uint32_t buttons) {
  host::SetTestJoystickAxis(STICK, 0, x);
  host::SetTestJoystickAxis(STICK, 1, y);
  for (int b = 0; b < STICK_BUTTONS; ++b) host::SetTestJoystickButton(STICK, b, ((buttons >> b) & 1) != 0);
}

}  // namespace

int FuzzSettings(const std::uint8_t* data, std::size_t size) {
  ResetForInput();
  FuzzInput in(data, size);
  const int stickX = static_cast<std::int16_t>(in.U16());
  const int stickY = static_cast<std::int16_t>(in.U16());
  const auto buttons = static_cast<std::uint32_t>(in.I32());
  WriteWholeFile(SETTINGS_FILE, in.Rest());

  LoadControlSettings();
  const ControlSettings read = controlSettings;
  FUZZ_CHECK(read.deadZoneX >= DEAD_ZONE_MIN && read.deadZoneX <= DEAD_ZONE_MAX, "dead zone x out of range");
  FUZZ_CHECK(read.deadZoneY >= DEAD_ZONE_MIN && read.deadZoneY <= DEAD_ZONE_MAX, "dead zone y out of range");
  SaveControlSettings();
  ResetControlSettings();
  LoadControlSettings();
  FUZZ_CHECK(Same(controlSettings, read), "the settings read back differ from those written");

  // The search of start-up, from an empty list as the game makes it once.
  joystickCount = 0;
  InitJoystick();
  HoldStick(stickX, stickY, buttons);
  PollJoystick();
  PollJoystick();
  if (joystickState.lX != 0) FUZZ_CHECK(std::abs(joystickState.lX) >= controlSettings.deadZoneX, "x inside its dead zone");
  if (joystickState.lY != 0) FUZZ_CHECK(std::abs(joystickState.lY) >= controlSettings.deadZoneY, "y inside its dead zone");
  for (int ControlSettings::* binding : bindings) {
    const int button = controlSettings.*binding;
    const bool held = button >= 0 && button < STICK_BUTTONS && ((buttons >> button) & 1) != 0 && joystickPresent == 1;
    FUZZ_CHECK(JoystickButtonPressed(button) == (held ? 1 : 0), "binding " + std::to_string(button) + " answers wrong");
  }
  DrawJoystickSetupPanel(80, 210);
  HoldStick(0, 0, 0);
  return 0;
}

void SettingsSeeds(FuzzSeeds& out) {
  ResetForInput();
  SaveControlSettings();
  const std::string defaults = ReadWholeFile(SETTINGS_FILE);
  FuzzInputWriter still;
  still.U16(0).U16(0).I32(0);
  out.push_back({"written-defaults", still.bytes() + defaults});

  controlSettings = ControlSettings{120, 950, 7, 8, 9, 10, 11, 12, 13, 1, 3};
  SaveControlSettings();
  FuzzInputWriter pushed;
  pushed.U16(30000).U16(static_cast<std::uint16_t>(-2000)).I32(0x3F80);
  out.push_back({"written-bound", pushed.bytes() + ReadWholeFile(SETTINGS_FILE)});
  out.push_back({"five-numbers", still.bytes() + "100\r\n200\r\n1\r\n2\r\n3\r\n"});
}

}  // namespace fuzz
