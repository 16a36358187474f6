// The calls of the lower layers into the screens, the match session and the
// web services.
#include "app/startup.h"
#include "common/hooks.h"
#include "frontend/controlSettings.h"
#include "frontend/localFiles.h"
#include "frontend/mainMenu.h"
#include "multiplayer/chat.h"
#include "multiplayer/hills.h"
#include "multiplayer/matchSetup.h"
#include "multiplayer/presets.h"
#include "multiplayer/transport.h"
#include "online/webServices.h"

// The plain assignments need matching signatures; the lambdas are those that add a guard, reach a
// member of a global object or fix a return value.
void InstallGameHooks() {
  gameHooks.LoadControlSettings = LoadControlSettings;
  gameHooks.LookupRecordTime = LookupRecordTime;
  gameHooks.SubmitRecordTime = SubmitRecordTime;
  gameHooks.BeginMenuTransition = BeginMenuTransition;
  gameHooks.FlushNetQueue = FlushNetQueue;
  gameHooks.FlushPassQueue = FlushPassQueue;
  gameHooks.IsMatchGoalReached = IsMatchGoalReached;
  gameHooks.ListPresets = ListPresets;
  gameHooks.SetUpHillAndFlag = SetUpHillAndFlag;
  gameHooks.ClearHills = ClearHills;
  gameHooks.UpdateHillZone = [](int hill) {
    // The range test comes first, so a hill below 0 or at HILL_COUNT or above does nothing and is
    // not used as an index.
    if (hill >= 0 && hill < HILL_COUNT && hills[hill].active == 1) hills[hill].UpdateHillZone();
  };
  gameHooks.UpdateFlag = [](int skipDraw) {
    if (matchFlag.active == 1) matchFlag.UpdateFlag(skipDraw);
  };
  gameHooks.ShowGameMenu = [] { gameMenu.visible = 1; };
  gameHooks.RunGameMenu = [] {
    // Until something such as the ShowGameMenu hook sets visible to 1, this call does nothing.
    if (gameMenu.visible == 1) gameMenu.RunGameMenu();
  };
  gameHooks.RunChatPanel = RunChatPanel;
  gameHooks.DrawMatchScoreboard = DrawMatchScoreboard;
  gameHooks.UploadMatchStats = [] {
    UploadMatchStats();
    // The hook's caller gets 0 whatever the upload did.
    return 0;
  };
}
