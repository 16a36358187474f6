#include <gtest/gtest.h>

#include <string>

#include "host/keyboard.h"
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

TEST_F(WebClientTest, EmptyReplySavesAnEmptyFileWithoutABox) {
  testSupport::WriteFile("list.txt", "old content");
  server.AddReply("");
  EXPECT_EQ(Get("list.txt", "list.txt"), 1);
  EXPECT_TRUE(std::filesystem::exists("list.txt"));
  EXPECT_EQ(ReadFile("list.txt"), "");
  EXPECT_EQ(ReadFile("debug_download.txt"), "");
  EXPECT_EQ(BoxesDrawn(), 0);
  EXPECT_FALSE(BoxOnScreen());
  EXPECT_EQ(internetSession, nullptr);
}

TEST_F(WebClientTest, ReplyIsReadIn150ByteChunksEachLoggedWithABox) {
  const std::string a = Repeat('a', 150), b = Repeat('b', 150), c = Repeat('c', 100);
  server.AddReply(a + b + c, {60, 200});
  EXPECT_EQ(Get("list.txt", "out.txt"), 0);
  EXPECT_EQ(ReadFile("out.txt"), a + b + c);
  EXPECT_EQ(downloadTotal, 400u);
  EXPECT_EQ(BoxesDrawn(), 3);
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
  EXPECT_EQ(BoxesDrawn(), 0);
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
