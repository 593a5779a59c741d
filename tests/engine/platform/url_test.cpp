// Links are the one place the game hands text to the system; only https addresses with a plain host may
// pass, and no test ever opens a browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

// Sends addresses through UrlOpener::Open with the system call replaced by a function that records
// what it receives. An address that passes the checks reaches that function; a refused one is
// logged and never gets there. Setting fail makes the function report an error, which separates a
// refusal from a system that could not open the link. Opener and log capture are process-wide and
// reset in TearDown.
class Url : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::SetCapture(50);
    Log::ClearCaptured();
    UrlOpener::SetOpener([this](const std::string& url, std::string& error) {
      opened.push_back(url);
      if (fail) error = "no browser";
      return !fail;
    });
  }
  void TearDown() override {
    UrlOpener::SetOpener(nullptr);
    Log::SetCapture(0);
  }
  std::vector<std::string> opened;
  bool fail = false;
};

TEST_F(Url, OnlyPlainHttpsAddressesReachTheSystem) {
  const char* allowed[] = {
      "https://www.instagram.com/vykvorgames",
      "https://www.tiktok.com/@vykvorgames",  // an @ in the path is fine
      "https://play.google.com/store/apps/dev?id=6251890438213365127",
      "https://discord.gg/abc#x",
      "https://vykvorgames.itch.io",
  };
  // The entries cover other schemes, a missing host, a user part or port, empty host labels, and
  // spaces, quotes, control or non-ASCII characters in host or path.
  const char* refused[] = {
      "",
      "http://www.instagram.com/vykvorgames",
      "HTTPS://example.com",  // the settings are written in lower case; anything else is a typo
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "https://",
      "https:///path",
      "https://trusted.example@evil.example/",
      "https://example.com:8080/",
      "https://exa mple.com",
      "https://example.com/a b",
      "https://example.com/\"; rm -rf ~",
      "https://example.com/\n--new-window",
      "https://example..com/",
      "https://.example.com/",
      "https://ex\xc3\xa1mple.com/",
      "https://example.com\\@evil",
      " https://example.com",
      "--help https://example.com",
  };
  for (const char* url : allowed) {
    opened.clear();
    EXPECT_TRUE(UrlOpener::Open(url)) << url;
    EXPECT_EQ(opened, std::vector<std::string>{url});
  }
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // Cleared for each address, so the record and the log speak only of this call.
    opened.clear();
    Log::ClearCaptured();
    EXPECT_FALSE(UrlOpener::Open(url));
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(Log::Captured().find("refusing to open"), std::string::npos) << Log::Captured();
  }
  // insert puts the 20-character address in front, giving 3020 characters. Only plain letters
  // follow the slash, so it is the length that is refused.
  EXPECT_FALSE(UrlOpener::Open(std::string(3000, 'a').insert(0, "https://example.com/")));
}

TEST_F(Url, RefusalsAreLoggedPrintably) {
  // The text ends in a terminal escape sequence that clears the screen. The log must show the
  // escape byte as the four characters \x1b instead of passing it on.
  EXPECT_FALSE(UrlOpener::Open("http://x\x1b[2J"));
  const std::string& log = Log::Captured();
  EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
  EXPECT_NE(log.find("\\x1b"), std::string::npos) << log;
}

TEST_F(Url, ASystemThatCannotOpenIsOneError) {
  // The address itself passes the checks, so the failure comes from the opener, and its error text
  // must reach the log.
  fail = true;
  EXPECT_FALSE(UrlOpener::Open("https://example.com/"));
  EXPECT_NE(Log::Captured().find("no browser"), std::string::npos) << Log::Captured();
}

}  // namespace
}  // namespace engine
