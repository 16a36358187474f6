#include "frontend/controlSettings.h"

#include <algorithm>
#include <fstream>

namespace {

constexpr const char* kSettingsFile = "mySettings";

// The fields in the order of the file's lines.
constexpr int ControlSettings::* kFields[] = {
    &ControlSettings::deadZoneX,          &ControlSettings::deadZoneY,
    &ControlSettings::digForward,         &ControlSettings::digBehind,
    &ControlSettings::digLeft,            &ControlSettings::digRight,
    &ControlSettings::dropHorizontalBomb, &ControlSettings::dropVerticalBomb,
    &ControlSettings::useRope,            &ControlSettings::bombSlider,
    &ControlSettings::controllerIndex,
};

}  // namespace

void LoadControlSettings() {
  // Reading a missing file leaves an empty one behind, as the game always has.
  { std::ofstream touch(kSettingsFile, std::ios::binary | std::ios::app); }
  std::ifstream in(kSettingsFile, std::ios::binary);
  for (int ControlSettings::* field : kFields) {
    // A failed extraction writes into its target, so read into a temporary.
    int value = 0;
    if (!(in >> value)) break;
    controlSettings.*field = value;
  }
  // A dead zone is a stretch of the -1000..1000 axis around its centre; a
  // hand-edited value beyond that range is taken as its nearest end.
  for (int ControlSettings::* zone : {&ControlSettings::deadZoneX, &ControlSettings::deadZoneY}) {
    controlSettings.*zone = std::clamp(controlSettings.*zone, DEAD_ZONE_MIN, DEAD_ZONE_MAX);
  }
}

void SaveControlSettings() {
  // The file has always been written with Windows line ends.
  std::ofstream out(kSettingsFile, std::ios::binary | std::ios::trunc);
  for (int ControlSettings::* field : kFields) out << controlSettings.*field << "\r\n";
}
