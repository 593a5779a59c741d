// The main menu's links are settings: the shipped file must give every link the menu uses, and a broken
// file or a mistyped name must say exactly what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UrlOpener.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Takes link names from a JSON file through lookup to the opener. LoadLinks fills the table and
// collects errors, Link returns an address or logs why it has none, and OpenLink passes the
// address to UrlOpener, where a recording function stands in for the system. Settings, Paths, Log
// and UrlOpener all hold process-wide state, so SetUp starts from a cleared table and TearDown
// puts things back.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Clear();
    saved_data = Paths::DataDir();
    Paths::SetDataDir(std::string(PORCELAIN_SOURCE_DIR) + "/data");
    Log::SetQuiet(true);
    Log::SetCapture(50);
    Log::ClearCaptured();
    // The function captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    UrlOpener::SetOpener([this](const std::string& url, std::string&) {
      opened.push_back(url);
      return true;
    });
    dir = fs::temp_directory_path() / ("porcelain_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    Settings::Clear();
    UrlOpener::SetOpener(nullptr);
    Paths::SetDataDir(saved_data);
    Log::SetCapture(0);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Write(const std::string& text) {
    const fs::path p = dir / "links.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Each call overwrites the same file.
    std::ofstream(p) << text;
    return p.string();
  }
  std::string saved_data;
  std::vector<std::string> opened;
  fs::path dir;
};

TEST_F(SettingsTest, TheShippedLinksGiveEveryMenuTargetAsHttps) {
  std::vector<std::string> errors;
  EXPECT_TRUE(Settings::LoadLinks(errors));
  // errors.front() is evaluated only when the check fails, which is just when there is an entry to
  // show.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* name : {"instagram", "twitter", "tiktok", "facebook", "linktree", "youtube", "store_ios",
                           "store_android", "store_desktop", "discord_english", "discord_spanish"}) {
    const std::string url = Settings::Link(name);
    EXPECT_EQ(url.rfind("https://", 0), 0u) << name << ": " << url;
  }
  EXPECT_NE(Settings::Link("discord_english"), Settings::Link("discord_spanish"));
  EXPECT_EQ(Log::Captured(), "");

  EXPECT_TRUE(Settings::OpenLink("instagram"));
  EXPECT_EQ(opened, std::vector<std::string>{Settings::Link("instagram")});
}

TEST_F(SettingsTest, AnUnknownNameIsOneErrorNamingTheKnownOnes) {
  // Nothing has been loaded in this test, so the lookup itself has to read the shipped file before
  // it can list the known names.
  EXPECT_EQ(Settings::Link("instagramm"), "");
  const std::string log = Log::Captured();
  EXPECT_NE(log.find("no link \"instagramm\""), std::string::npos) << log;
  EXPECT_NE(log.find("links.json"), std::string::npos) << log;
  // The comma tells a list entry from the mistyped name, which is logged as "instagramm" and has
  // no comma after instagram.
  EXPECT_NE(log.find("instagram,"), std::string::npos) << log;

  Log::ClearCaptured();
  EXPECT_FALSE(Settings::OpenLink("nope"));
  EXPECT_TRUE(opened.empty());
  // One newline is one log line: a failed OpenLink reports the unknown name once, not once for the
  // lookup and again for the opening.
  EXPECT_EQ(std::count(Log::Captured().begin(), Log::Captured().end(), '\n'), 1) << Log::Captured();
}

TEST_F(SettingsTest, LoadingErrorsNameTheFileAndTheKey) {
  struct Case {
    const char* text;
    std::vector<const char*> expected;  // one entry per error
    size_t kept;
  };
  // In the last case b is a number and c is plain http, so two errors come back while a and d
  // stay, giving kept = 2. The expected texts are in the order the errors are reported, because
  // they are compared by index.
  const Case cases[] = {
      {"{not json", {"not valid JSON"}, 0},
      {"[]", {"expected an object"}, 0},
      {"{\"links\": [\"https://a.example\"]}", {"expected an object"}, 0},
      {R"({"links": {"a": "https://a.example", "b": 3, "c": "http://c.example", "d": "https://d.example"}})",
       {"/links/b: expected an address", "/links/c: \"http://c.example\" cannot be opened"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = Write(c.text);
    std::vector<std::string> errors;
    EXPECT_FALSE(Settings::LoadLinks(path, errors));
    ASSERT_EQ(errors.size(), c.expected.size());
    for (size_t i = 0; i < errors.size(); ++i) {
      EXPECT_NE(errors[i].find(path), std::string::npos) << errors[i];
      EXPECT_NE(errors[i].find(c.expected[i]), std::string::npos) << errors[i];
    }
    EXPECT_EQ(Settings::LinkNames().size(), c.kept);
  }
  // The good entries of a partly broken file still work.
  EXPECT_EQ(Settings::Link("d"), "https://d.example");

  std::vector<std::string> errors;
  EXPECT_FALSE(Settings::LoadLinks((dir / "none.json").string(), errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("none.json: cannot be opened"), std::string::npos) << errors[0];
}

TEST_F(SettingsTest, AMissingFileIsReportedOnceAtFirstUse) {
  // This folder exists but holds no links.json, so the first lookup tries to load and fails. The
  // second name must not log the same failure again.
  Paths::SetDataDir(dir.string());
  EXPECT_EQ(Settings::Link("instagram"), "");
  EXPECT_EQ(Settings::Link("youtube"), "");
  const std::string log = Log::Captured();
  size_t n = 0;
  // Each search resumes one character past the previous hit, so the loop moves on and n counts
  // every occurrence.
  for (size_t at = log.find("links.json: cannot be opened"); at != std::string::npos;
       at = log.find("links.json: cannot be opened", at + 1))
    ++n;
  EXPECT_EQ(n, 1u) << log;
}

}  // namespace
}  // namespace engine
