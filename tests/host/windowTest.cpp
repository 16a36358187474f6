/*
 * Checks the random number generator, the message queue, window creation and a whole run of
 * WinMain through Win32-style calls. The queue is shared by the whole process, so a test that uses
 * it calls ResetWindowing before posting anything. The WinMain tests queue their messages first
 * and then make the call, because the loop inside runs until it takes a quit message. They set
 * frameParity to 1 beforehand and read it afterwards to learn whether a frame was presented.
 */
#include <gtest/gtest.h>

#include "app/winMain.h"
#include "common/modes.h"
#include "host/ddraw.h"
#include "host/random.h"
#include "host/testing/ddraw.h"
#include "host/testing/window.h"
#include "host/window.h"
#include "multiplayer/transport.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace {

// The expected values are those of the Microsoft C rand: seed 1 steps to 1 * 214013 + 2531011 =
// 2745024, and bits 16 to 30 of that give 41.
TEST(Random, MatchesTheClassicGeneratorAndStaysIn15Bits) {
  SeedRandom(1);
  EXPECT_EQ(RandomNumber(), 41);
  EXPECT_EQ(RandomNumber(), 18467);
  EXPECT_EQ(RandomNumber(), 6334);
  SeedRandom(12345);
  for (int i = 0; i < 10000; ++i) {
    int r = RandomNumber();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

TEST(Messages, PeekTakesOneMessageAtATimeAndQuitComesLast) {
  host::ResetWindowing();
  // Posted first on purpose: a quit message is held back until the posted messages have been
  // taken.
  PostQuitMessage(3);
  PostMessageA(nullptr, WM_USER + 1, 11, 0);
  PostMessageA(nullptr, WM_USER + 1, 22, 0);
  MSG msg;
  // PM_NOREMOVE leaves the message queued, so the next call must see 11 again.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 11u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 11u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 22u);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, ClosingTheWindowReachesTheProcedureAsDestroyThenQuits) {
  host::ResetWindowing();
  WNDCLASSA wc{};
  wc.lpfnWndProc = GameWindowProc;
  wc.lpszClassName = "WINXCLASS";
  ASSERT_TRUE(RegisterClassA(&wc));
  EXPECT_EQ(CreateWindowExA(0, "OTHER", "x", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  HWND window = CreateWindowExA(0, "WINXCLASS", "Orevault X", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                48, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  host::SimulateWindowClose();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_DESTROY);
  EXPECT_EQ(msg.hwnd, window);
  // Taking WM_DESTROY from the queue does nothing by itself; GameWindowProc has to run before the
  // quit can be expected.
  DispatchMessageA(&msg);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  host::ResetWindowing();
}

TEST(WinMainLoop, QuitTakenInAPassEndsTheLoopBeforeAnyScreen) {
  testSupport::ScopedWorkDir dir;
  host::ResetWindowing();
  host::SetPacing(false);
  frameParity = 1;
  // Queued before the call, so the first pass already finds it; its code, 7, must come back as
  // WinMain's result.
  PostQuitMessage(7);
  char commandLine[] = "Wait";  // not the exact word: no waiting
  EXPECT_EQ(WinMain(nullptr, nullptr, commandLine, SW_SHOW), 7);
  EXPECT_EQ(frameParity, 1);  // no screen presented a frame
  EXPECT_EQ(menuMode, 1);  // start-up ran
  EXPECT_EQ(backSurface, nullptr);  // and shutdown released the display
  host::ResetWindowing();
}

TEST(WinMainLoop, AFailedDisplayRunsNoScreenWhileMessagesAheadOfTheQuitAreTaken) {
  // The device, the primary or the back buffer is missing: a message queued
  // before the failure's quit message (the window closed during start-up)
  // is still taken first, and no screen may draw in that pass.
  const host::DisplayFailure fatal[] = {host::DisplayFailure::CreateDevice,
                                        host::DisplayFailure::PrimarySurface,
                                        host::DisplayFailure::BackBuffer};
  for (host::DisplayFailure step : fatal) {
    testSupport::ScopedWorkDir dir;
    host::ResetWindowing();
    host::SetPacing(false);
    host::FailDisplayStep(step);
    frameParity = 1;
    PostMessageA(nullptr, WM_PAINT, 0, 0);
    char commandLine[] = "";
    EXPECT_EQ(WinMain(nullptr, nullptr, commandLine, SW_SHOW), 0);
    EXPECT_EQ(frameParity, 1);  // no screen presented a frame
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // the quit was taken
    // The failure setting outlasts WinMain, so it is cleared here. The checks above are EXPECTs,
    // so this is reached even when one of them fails.
    host::FailDisplayStep(host::DisplayFailure::None);
    host::ResetWindowing();
  }
  host::ClearMessageBoxes();
}

}  // namespace
