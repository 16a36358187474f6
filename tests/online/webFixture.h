// A display, a fresh working directory and a loopback web server that the
// game's web server setting points at.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "game/actor.h"
#include "host/keyboard.h"
#include "host/testing/httpTestServer.h"
#include "host/testing/keyboard.h"
#include "host/testing/wininet.h"
#include "host/wininet.h"
#include "online/webClient.h"
#include "platform/display.h"
#include "tests/testSupport.h"

namespace webTest {

// Where player 1's walk tick starts in a web test.
constexpr int WALK_TICK_BASE = 1000;

// What the visible surface holds before anything draws a box on it.
constexpr std::uint16_t UNTOUCHED_PIXEL = 0x0841;

class WebFixture : public testSupport::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ResetWebClient();
    ASSERT_NE(server.port(), 0);
    std::strcpy(savedHost, webServerHost);
    PointAt(server.HostAndPort());
    ClearSurface(frontSurface, UNTOUCHED_PIXEL);
    ResetActors();
    // Far below the step at which the walk wraps, so the count of boxes
    // drawn can be read back from it however many there are.
    players[0].animTick = -WALK_TICK_BASE;
    host::ReleaseAllKeys();
  }
  void TearDown() override {
    host::ReleaseAllKeys();
    EXPECT_EQ(host::OpenInternetHandleCount(), 0);
    PointAt(savedHost);
    DisplayFixture::TearDown();
  }

  static void PointAt(const std::string& host) {
    std::snprintf(webServerHost, sizeof(webServerHost), "%s", host.c_str());
    std::snprintf(webServerBase, sizeof(webServerBase), "http://%s/", webServerHost);
  }
  std::string Url(const std::string& path) const { return std::string(webServerBase) + path; }
  // Progress boxes drawn so far: each one walks player 1 two steps.
  static int BoxesDrawn() { return (players[0].animTick + WALK_TICK_BASE) / 2; }
  static bool BoxOnScreen() { return frontSurface->Row(229)[219] == 0x1FE0; }

  testSupport::ScopedWorkDir dir;
  host::HttpTestServer server;
  char savedHost[256] = "";
};

// A port on loopback that nothing listens on.
inline std::string DeadServer() {
  host::HttpTestServer probe;
  return probe.HostAndPort();  // closed again when the probe goes
}

}  // namespace webTest
