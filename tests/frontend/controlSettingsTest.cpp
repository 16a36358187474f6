/*
 * Checks how the control settings are read from and written to the file mySettings, including
 * missing, short, malformed and out-of-range contents. The tests work on the global
 * controlSettings, which the fixture resets before and after each one, inside a scoped work
 * directory. Chosen gives a load values it must either overwrite or leave alone, and Fields
 * flattens the struct so one comparison covers it.
 */
#include "frontend/controlSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/controls.h"
#include "tests/testSupport.h"

namespace {

// The order matches the lines of the file, so index i is line i + 1: chosen[5] is digRight, the
// sixth number. Expected vectors depend on this order.
std::vector<int> Fields(const ControlSettings& s) {
  return {s.deadZoneX,          s.deadZoneY,        s.digForward, s.digBehind,
          s.digLeft,            s.digRight,         s.dropHorizontalBomb,
          s.dropVerticalBomb,   s.useRope,          s.bombSlider, s.controllerIndex};
}

// Settings that differ from the defaults in every field, so a field that is
// kept can be told from one reset to its default.
ControlSettings Chosen() {
  ControlSettings s;
  s.deadZoneX = 56;
  s.deadZoneY = 950;
  s.digForward = 1;
  s.digBehind = 9;
  s.digLeft = 10;
  s.digRight = 11;
  s.dropHorizontalBomb = 12;
  s.dropVerticalBomb = 13;
  s.useRope = 49;
  s.bombSlider = 1;
  s.controllerIndex = 3;
  return s;
}

class ControlSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetControlSettings(); }
  void TearDown() override { ResetControlSettings(); }
  testSupport::ScopedWorkDir dir;
};

TEST_F(ControlSettingsTest, MissingFileIsLeftEmptyAndDefaultsStay) {
  LoadControlSettings();
  EXPECT_TRUE(std::filesystem::exists("mySettings"));
  EXPECT_EQ(testSupport::ReadFile("mySettings"), "");
  EXPECT_EQ(Fields(controlSettings), Fields(ControlSettings{}));
  // Pins the default numbers themselves; the comparison above would still pass if a default
  // changed.
  EXPECT_EQ(Fields(controlSettings),
            (std::vector<int>{500, 700, 0, 3, 127, 127, 4, 2, 5, 127, 0}));
}

TEST_F(ControlSettingsTest, FieldsAfterAFailedNumberKeepTheirValues) {
  const std::vector<int> chosen = Fields(Chosen());
  struct Case {
    const char* name;
    std::string contents;
    std::vector<int> expected;
  };
  // Reading ends at the first number that fails. After "600\n800\nabc" the 1 and 2 are never
  // reached, so index 2 onwards keeps the chosen values. An overflowing first number leaves even
  // deadZoneX at 56 instead of limiting it.
  const std::vector<Case> cases = {
      {"five numbers", "1\r\n2\r\n3\r\n4\r\n5\r\n",
       {1, 2, 3, 4, 5, chosen[5], chosen[6], chosen[7], chosen[8], chosen[9], chosen[10]}},
      {"text in the third line", "600\n800\nabc\n1\n2\n",
       {600, 800, chosen[2], chosen[3], chosen[4], chosen[5], chosen[6], chosen[7], chosen[8],
        chosen[9], chosen[10]}},
      {"number too large", "99999999999\n1\n", chosen},
      {"empty file", "", chosen},
      {"eleven numbers and more", "1 2 -3 -4 -5 -6 -7 -8 -9 -10 -11 99\n",
       {1, 2, -3, -4, -5, -6, -7, -8, -9, -10, -11}},
      {"digits run into text", "12x\n", {12, chosen[1], chosen[2], chosen[3], chosen[4], chosen[5],
                                         chosen[6], chosen[7], chosen[8], chosen[9], chosen[10]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testSupport::WriteFile("mySettings", c.contents);
    controlSettings = Chosen();
    LoadControlSettings();
    EXPECT_EQ(Fields(controlSettings), c.expected);
  }
}

TEST_F(ControlSettingsTest, DeadZonesAreKeptToTheAxisRangeOnLoad) {
  struct Case {
    const char* contents;
    int x, y;
  };
  // The first pair are the limits of a 32-bit int, so they still parse and are then limited to 0
  // and 1000.
  const Case cases[] = {
      {"-2147483648\n2147483647\n", 0, 1000},
      {"-1\n1001\n", 0, 1000},
      {"0\n1000\n", 0, 1000},
      {"56\n950\n", 56, 950},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    testSupport::WriteFile("mySettings", c.contents);
    controlSettings = ControlSettings{};
    LoadControlSettings();
    EXPECT_EQ(controlSettings.deadZoneX, c.x);
    EXPECT_EQ(controlSettings.deadZoneY, c.y);
    EXPECT_EQ(controlSettings.digForward, 0);  // the fields after them as they were
  }
}

TEST_F(ControlSettingsTest, SavingTheDefaultsWritesElevenWindowsLines) {
  SaveControlSettings();
  EXPECT_EQ(testSupport::ReadFile("mySettings"),
            "500\r\n700\r\n0\r\n3\r\n127\r\n127\r\n4\r\n2\r\n5\r\n127\r\n0\r\n");
}

TEST_F(ControlSettingsTest, SaveReplacesTheFileAndLoadGivesTheValuesBack) {
  // Were the save to append, these 400 digits would come first, overflow on load and leave the
  // defaults, failing the comparison.
  testSupport::WriteFile("mySettings", std::string(400, '9'));
  controlSettings = Chosen();
  // A negative binding must come back unchanged, since only the dead zones are limited on load.
  controlSettings.digLeft = -42;
  SaveControlSettings();
  std::vector<int> saved = Fields(controlSettings);
  controlSettings = ControlSettings{};
  LoadControlSettings();
  EXPECT_EQ(Fields(controlSettings), saved);
}

}  // namespace
