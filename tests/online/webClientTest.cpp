#include <gtest/gtest.h>

#include <string>

#include "host/keyboard.h"
#include "host/testing/keyboard.h"
#include "online/webClient.h"
#include "tests/online/webFixture.h"
#include "tests/testSupport.h"

namespace {

using testSupport::ReadFile;

class WebClientTest : public webTest::WebFixture {
 protected:
  int Get(const std::string& path, const char* file) {
    internetSession = InternetOpenA("Quenmarl", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    return DownloadToFile(OpenHttpUrl(Url(path).c_str(), false), file);
  }
};

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST_F(WebClientTest, EmptyReplySavesAnEmptyFileBehindOnlyTheStartingBox) {
  testSupport::WriteFile("list.txt", "old content");
  server.AddReply("");
  EXPECT_EQ(Get("list.txt", "list.txt"), 1);
  EXPECT_TRUE(std::filesystem::exists("list.txt"));
  EXPECT_EQ(ReadFile("list.txt"), "");
  EXPECT_EQ(ReadFile("debug_download.txt"), "");
  // The box shows as the request goes out; no chunk adds another.
  EXPECT_EQ(BoxesDrawn(), 1);
  EXPECT_TRUE(BoxOnScreen());
  EXPECT_EQ(internetSession, nullptr);
}

TEST_F(WebClientTest, ReplyIsReadIn150ByteChunksEachLoggedWithABox) {
  const std::string a = Repeat('a', 150), b = Repeat('b', 150), c = Repeat('c', 100);
  server.AddReply(a + b + c, {60, 200});
  EXPECT_EQ(Get("list.txt", "out.txt"), 0);
  EXPECT_EQ(ReadFile("out.txt"), a + b + c);
  EXPECT_EQ(downloadTotal, 400u);
  EXPECT_EQ(BoxesDrawn(), 4);  // the starting box, then one a chunk
  EXPECT_TRUE(BoxOnScreen());
  // The short last read leaves the previous chunk's tail in the buffer, and
  // the log shows it.
  const std::string reset = "Reset:  0\r\n\r\n";
  EXPECT_EQ(ReadFile("debug_download.txt"),
            "150: (150) " + a + "\r\n\r\n" + reset + "150: (150) " + b + "\r\n\r\n" + reset +
                "100: (150) " + c + Repeat('b', 50) + "\r\n\r\n" + reset);
}

TEST_F(WebClientTest, LineFeedsAreSavedAsCarriageReturnLineFeed) {
  server.AddReply("one\ntwo\r\nthree\n");
  EXPECT_EQ(Get("list.txt", "out.txt"), 0);
  EXPECT_EQ(ReadFile("out.txt"), "one\r\ntwo\r\r\nthree\r\n");
  EXPECT_EQ(ReadFile("debug_download.txt"),
            "15: (15) one\r\ntwo\r\r\nthree\r\n\r\n\r\nReset:  0\r\n\r\n");
}

TEST_F(WebClientTest, SecondDownloadOfNothingReportsNothingReceived) {
  server.AddReply("first\n");
  server.AddReply("");
  EXPECT_EQ(Get("a.txt", "a.txt"), 0);
  EXPECT_EQ(Get("b.txt", "b.txt"), 1);
  EXPECT_EQ(downloadTotal, 0u);
  EXPECT_EQ(ReadFile("a.txt"), "first\r\n");
  EXPECT_EQ(ReadFile("b.txt"), "");
  EXPECT_EQ(ReadFile("debug_download.txt"), "");  // the log of the last download only
}

TEST_F(WebClientTest, EscapeHeldFromTheStartDropsTheFirstChunk) {
  server.AddReply(Repeat('x', 400));
  host::SetKeyHeld(VK_ESCAPE, true);
  EXPECT_EQ(Get("list.txt", "out.txt"), 1);
  EXPECT_EQ(ReadFile("out.txt"), "");
  EXPECT_EQ(BoxesDrawn(), 1);  // only the box shown as the request went out
}

TEST_F(WebClientTest, AServerThatNeverAnswersShowsTheBoxAndEscGivesItUp) {
  // Without ESC the wait would last until the time-out; with it held the
  // request is given up at once, behind the box shown from its start.
  server.AddSilentReply();
  host::SetKeyHeld(VK_ESCAPE, true);
  EXPECT_EQ(Get("list.txt", "out.txt"), 1);
  EXPECT_EQ(ReadFile("out.txt"), "");
  EXPECT_EQ(BoxesDrawn(), 1);
  EXPECT_TRUE(BoxOnScreen());
  // A form POST to it is given up as well, and shows nothing of its own.
  server.AddSilentReply();
  PostWebForm("p_ip.php", "vName=1");
  EXPECT_EQ(BoxesDrawn(), 1);
}

TEST_F(WebClientTest, AReplyWithAnErrorStatusIsAFailedRequest) {
  struct Case {
    int status;
    const char* page;
  };
  const Case cases[] = {
      {404, "<html>Not here. LOGINOK</html>"},
      {500, "SERVERLOCAL hut 10.0.0.5\n"},
      {301, "moved"},
      {403, "line1\nline2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    testSupport::WriteFile("out.txt", "old content");
    server.AddStatusReply(c.status, c.page);
    EXPECT_EQ(Get("page.txt", "out.txt"), 1);
    EXPECT_EQ(ReadFile("out.txt"), "");
    EXPECT_EQ(downloadTotal, 0u);
  }
  // Any 2xx is a reply.
  server.AddStatusReply(201, "made");
  EXPECT_EQ(Get("page.txt", "out.txt"), 0);
  EXPECT_EQ(ReadFile("out.txt"), "made");

  // A POST answered with an error fails too.
  HINTERNET session = InternetOpenA("Quenmarl", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection = InternetConnectA(session, webServerHost, INTERNET_DEFAULT_HTTP_PORT, "", "",
                                          INTERNET_SERVICE_HTTP, INTERNET_FLAG_RELOAD, 0);
  HINTERNET request = HttpOpenRequestA(connection, "POST", "p_ip.php", "HTTP/1.1", "", nullptr,
                                       INTERNET_FLAG_RELOAD, 1);
  char body[] = "vName=1";
  server.AddStatusReply(500, "broken");
  EXPECT_EQ(HttpSendRequestA(request, nullptr, 0, body, 7), FALSE);
  DWORD read = 1;
  char buffer[16];
  EXPECT_TRUE(InternetReadFile(request, buffer, sizeof(buffer), &read));
  EXPECT_EQ(read, 0u);
  server.AddReply("fine");
  EXPECT_EQ(HttpSendRequestA(request, nullptr, 0, body, 7), TRUE);
  InternetCloseHandle(session);
}

TEST_F(WebClientTest, UnreachableServerGivesAnEmptyFileAndNothingReceived) {
  PointAt(webTest::DeadServer());
  EXPECT_EQ(Get("list.txt", "out.txt"), 1);
  EXPECT_EQ(ReadFile("out.txt"), "");
  // A POST to it sends nothing and leaves no handle open.
  PostWebForm("p_ip.php", "vName=1");
}

TEST_F(WebClientTest, GetAsksForThePathWithTheSessionsAgent) {
  server.AddReply("ok");
  EXPECT_EQ(Get("dir/list file.txt", "out.txt"), 0);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/dir/list%20file.txt");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Quenmarl");
}

TEST_F(WebClientTest, PostSendsTheFormAsGiven) {
  PostWebForm("p_updateStats.php", "res=win&pk=3&set=1|2|3");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/p_updateStats.php");
  EXPECT_EQ(requests[0].version, "HTTP/1.1");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Accept"), "image/gif, image/jpeg, */*");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Quenmarl");
  EXPECT_EQ(requests[0].body, "res=win&pk=3&set=1|2|3");
  EXPECT_EQ(BoxesDrawn(), 0);
}

}  // namespace
