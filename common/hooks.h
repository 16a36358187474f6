// Calls from the lower layers up into the screens, the match session and the
// web services, which they may not include: a table of plain function
// pointers that app/ fills at start-up (InstallGameHooks), the way an engine
// calls its game module. While unset each entry does nothing and answers 0.
// Each entry is named after the function it stands for; add one only for a
// call that cannot move down.
#pragma once

#include <cstdint>

struct LevelRecord;

struct GameHooks {
  // frontend/controlSettings: the control settings read from "mySettings"
  // (the joystick search reads them before it opens a controller).
  void (*LoadControlSettings)() = [] {};

  // frontend/localFiles: the record time of a level name in the records
  // file of levelSource (1 when found, `time` set), and the submission of
  // the live level's time when it is completed.
  int (*LookupRecordTime)(const char* name, std::int32_t& time) = [](const char*, std::int32_t&) {
    return 0;
  };
  int (*SubmitRecordTime)(const char* name) = [](const char*) { return 0; };

  // frontend/mainMenu: the slide to a menu page (a MenuId).
  void (*BeginMenuTransition)(int page) = [](int) {};

  // multiplayer/transport: a flush of the send queue to a target, and the
  // frame loop's own flush of a pass.
  int (*FlushNetQueue)(int target) = [](int) { return 0; };
  void (*FlushPassQueue)() = [] {};

  // multiplayer/matchSetup: 1 when player index p has met its match goal.
  int (*IsMatchGoalReached)(int p) = [](int) { return 0; };

  // multiplayer/presets: the listing of the preset files.
  void (*ListPresets)() = [] {};

  // multiplayer/hills: the level load's hill and flag for a match; the
  // clearing of the hills with a level's objects; one frame of hill 0-1
  // and of the flag, each only while it is active.
  void (*SetUpHillAndFlag)(const LevelRecord& record) = [](const LevelRecord&) {};
  void (*ClearHills)() = [] {};
  void (*UpdateHillZone)(int hill) = [](int) {};
  void (*UpdateFlag)(int skipDraw) = [](int) {};

  // multiplayer/chat: the in-match menu opened, and one frame of it while
  // it is shown; the chat panel at screen (x, y); the TAB scoreboard.
  void (*ShowGameMenu)() = [] {};
  void (*RunGameMenu)() = [] {};
  int (*RunChatPanel)(int x, int y) = [](int, int) { return 0; };
  void (*DrawMatchScoreboard)() = [] {};

  // online/webServices: the statistics upload at the end of a match.
  int (*UploadMatchStats)() = [] { return 0; };
};

extern GameHooks gameHooks;
