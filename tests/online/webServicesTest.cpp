/*
 * Checks web text encoding, then login, the hosted game list and game registration against the
 * loopback server. A server test usually queues a reply, makes the call, and compares the globals
 * it set, the request the server recorded and the file in the working directory that holds the
 * reply. Each reply is queued just before the call that is to receive it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "multiplayer/transport.h"
#include "online/login.h"
#include "online/webServices.h"
#include "tests/online/webFixture.h"
#include "tests/testSupport.h"

namespace {

using testSupport::ReadFile;

// An escaped byte becomes a percent sign and two upper-case hex digits, so '&' (0x26) gives %26.
// The bytes above 0x7F must still give two digits where char is signed. The last text is built
// with an explicit length of 3, because a plain literal would end at its zero byte.
TEST(WebText, LettersAndDigitsPassAndEveryOtherByteIsEscaped) {
  struct Case {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"abcXYZ0189", "abcXYZ0189"},
      {"a b", "a%20b"},
      {"&cName=x", "%26cName%3Dx"},
      {"100%", "100%25"},
      {"-_.~", "%2D%5F%2E%7E"},
      {"+/?#", "%2B%2F%3F%23"},
      {"\r\n", "%0D%0A"},
      {"\xE9\xFF", "%E9%FF"},
      {std::string("a\0b", 3), "a%00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeWebText(c.text), c.encoded) << c.text;
}

class WebServicesTest : public webTest::WebFixture {
 protected:
  void SetUp() override {
    WebFixture::SetUp();
    // The space here and the '&' and '=' in the password would change the query string if they
    // were sent bare.
    std::strcpy(loginName, "bob o");
    std::strcpy(loginPassword, "p&ss=x");
  }
  void TearDown() override {
    ResetLogin();
    ResetTransport();
    // The base tear-down comes last: it checks that no internet handle is left open before it puts
    // the server setting back.
    WebFixture::TearDown();
  }
};

TEST_F(WebServicesTest, LoginResultIsTheFirstKeyWordOfTheReply) {
  struct Case {
    const char* reply;
    int result;
  } cases[] = {
      {"Welcome BADPASSWORD LOGINOK", 0}, {"one two three four LOGINOK", 1},
      {"\nHello\r\n  LOGINOK\n", 1},      {"LOGINOKAY loginok", 0},
      {"", 0},                            {"Welcome back", 0},
  };
  for (const Case& c : cases) {
    server.AddReply(c.reply);
    // A count other than zero, so that the check below shows the login cleared it, whether or not
    // it succeeded.
    hostedGameCount = 5;
    EXPECT_EQ(LogInToServer(), c.result) << c.reply;
    EXPECT_EQ(hostedGameCount, 0);
  }
}

TEST_F(WebServicesTest, LoginSendsTheEncodedNameAndPasswordAndStoresNeither) {
  server.AddReply("LOGINOK");
  ASSERT_EQ(LogInToServer(), 1);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/p_gameLogin.php?vLogin=bob%20o&vPassword=p%26ss%3Dx");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla");
  // Looks in each file of the working directory for the field name and for the password in both
  // its encoded and its plain form.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string content = ReadFile(entry.path());
    EXPECT_EQ(content.find("vPassword"), std::string::npos) << entry.path();
    EXPECT_EQ(content.find("p%26ss"), std::string::npos) << entry.path();
    EXPECT_EQ(content.find("p&ss"), std::string::npos) << entry.path();
  }
  // The reply itself is kept, so the search above had at least one file to read.
  EXPECT_EQ(ReadFile("myLogin.txt"), "LOGINOK");
}

TEST_F(WebServicesTest, AnErrorPageIsNoLoginAndNoListOfGames) {
  // A 404 page that happens to hold LOGINOK logs nobody in.
  server.AddStatusReply(404, "Page LOGINOK not found");
  EXPECT_EQ(LogInToServer(), 0);
  EXPECT_EQ(ReadFile("myLogin.txt"), "");

  // An error page with a game triple in it hosts nothing, and keeps the
  // list of the last fetch that found games.
  server.AddReply("SERVERLOCAL hut 10.0.0.5");
  FetchHostedGames();
  ASSERT_EQ(hostedGameCount, 1);
  // Kept to show that the failed fetch neither replaces nor moves the list: only the count drops
  // to 0.
  HostedGameEntry* earlier = hostedGames;
  server.AddStatusReply(500, "SERVERLOCAL trap 6.6.6.6");
  FetchHostedGames();
  EXPECT_EQ(hostedGameCount, 0);
  EXPECT_EQ(hostedGames, earlier);
  EXPECT_STREQ(hostedGames[0].name, "hut");
  EXPECT_EQ(ReadFile("myGames.txt"), "");
}

TEST_F(WebServicesTest, UnreachableServerFailsTheLogin) {
  // The probe's port is closed by now, so no reply arrives at all, unlike the 404 case above.
  PointAt(webTest::DeadServer());
  EXPECT_EQ(LogInToServer(), 0);
  EXPECT_EQ(ReadFile("myLogin.txt"), "");
}

TEST_F(WebServicesTest, HostedGamesAreReadFromTheTriplesOfTheList) {
  server.AddReply("Games:\nSERVERLOCAL hut 10.0.0.5\nSERVERLOCAL den 10.0.0.7\n");
  FetchHostedGames();
  ASSERT_EQ(hostedGameCount, 2);
  ASSERT_NE(hostedGames, nullptr);
  EXPECT_STREQ(hostedGames[0].name, "hut");
  EXPECT_STREQ(hostedGames[0].address, "10.0.0.5");
  EXPECT_STREQ(hostedGames[1].name, "den");
  EXPECT_STREQ(hostedGames[1].address, "10.0.0.7");
  EXPECT_EQ(server.Requests().at(0).target, "/getGames.php");
  EXPECT_EQ(server.Requests().at(0).Header("User-Agent"), "Quenmarl");

  // A list without a game keeps the earlier one, but shows no rows.
  HostedGameEntry* earlier = hostedGames;
  server.AddReply("no games today");
  FetchHostedGames();
  EXPECT_EQ(hostedGameCount, 0);
  // The old entries stay readable behind a count of 0, so callers must go by the count and not by
  // the pointer.
  EXPECT_EQ(hostedGames, earlier);
  EXPECT_STREQ(hostedGames[1].name, "den");

  // One game: two entries, the second left empty; long words cut to 79.
  const std::string longName(120, 'n');
  server.AddReply("SERVERLOCAL " + longName + " 10.0.0.9");
  FetchHostedGames();
  ASSERT_EQ(hostedGameCount, 1);
  EXPECT_EQ(std::string(hostedGames[0].name), longName.substr(0, 79));
  EXPECT_STREQ(hostedGames[0].address, "10.0.0.9");
  EXPECT_STREQ(hostedGames[1].name, "");
  EXPECT_STREQ(hostedGames[1].address, "");

  // A list cut short after its key word gives an empty entry, not garbage.
  server.AddReply("SERVERLOCAL lonely");
  FetchHostedGames();
  ASSERT_EQ(hostedGameCount, 1);
  EXPECT_STREQ(hostedGames[0].name, "lonely");
  EXPECT_STREQ(hostedGames[0].address, "");
}

TEST_F(WebServicesTest, RegistrationPostsTheAddressAndTheEncodedComputerName) {
  std::strcpy(hostAddressText, "192.168.1.20");
  std::strcpy(hostName, "den pc&cName=evil");
  RegisterHostedGame();
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/p_ip.php");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  // The address goes out as it is, since EncodeWebText would turn its dots into %2E. The name is
  // encoded, which keeps its '&' from starting a second cName field.
  EXPECT_EQ(requests[0].body, "vName=192.168.1.20&cName=den%20pc%26cName%3Devil");
}

}  // namespace
