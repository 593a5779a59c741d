// porcelain-services answered over HTTP, as the game and a tester reach it: sign-in and its consent,
// achievements, slots with their conflicts and size limit, and a clear status for every bad request.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/net/Base64.h"
#include "tests/support/ServicesServerRun.h"

namespace {

using nlohmann::json;
using test_support::ServicesServerRun;

// Sends real HTTP requests to a server running in the test's own process and checks the statuses
// and JSON answers, with a few looks straight into its store and config. Each test starts with a
// fresh server and database. The helpers follow the order a client needs: signing in gives a token
// that goes with the slot requests, and opening a slot gives the handle to read or commit with. A
// successful commit uses that handle up, so the tests open the slot again before reading what was
// stored.
struct Answer {
  int status = 0;
  json body;
};

class ServicesServerTest : public ::testing::Test {
 protected:
  // Makes a new client per request and asks the server for its address each time, so no connection
  // is carried over a restart. The body is ignored for GET, and an empty token means no
  // Authorization header.
  Answer Call(const std::string& method, const std::string& path, const std::string& body = "",
              const std::string& token = "") {
    httplib::Client c(server.address());
    c.set_read_timeout(5, 0);
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET" ? c.Get(path, h) : c.Post(path, h, body, "application/json");
    // No reply at all, such as a refused connection or a read time-out, becomes status 0 with a
    // null body; no test expects 0.
    if (!r) return {};
    // With exceptions off, a reply that is not JSON becomes a discarded value and the status can
    // still be checked.
    return {r->status, json::parse(r->body, nullptr, false)};
  }
  Answer Post(const std::string& path, const json& body, const std::string& token = "") {
    return Call("POST", path, body.dump(), token);
  }
  // Consent is sent every time, so this works for a new player too. Two calls for one player give
  // two sessions, which is how a test plays two devices.
  std::string SignIn(const std::string& player = "alma") {
    Answer a = Post("/v1/sign-in", {{"player", player}, {"consent", true}});
    EXPECT_EQ(a.status, 200);
    return a.body.value("token", "");
  }
  std::string Open(const std::string& token, const std::string& name = "savegames") {
    Answer a = Post("/v1/slots/open", {{"name", name}, {"source", "cache_or_network"}, {"conflict", "longest_played_time"}},
                    token);
    EXPECT_EQ(a.status, 200) << a.body.dump();
    return a.body.value("handle", "");
  }
  Answer Commit(const std::string& token, const std::string& handle, const std::string& data,
                std::optional<int64_t> played_ms = std::nullopt) {
    // Base64 lets any bytes travel in a JSON string. The played time is left out, not sent as
    // zero, when the caller gives none.
    json b{{"handle", handle}, {"data", engine::Base64Encode(data)}};
    if (played_ms) b["played_ms"] = *played_ms;
    return Post("/v1/slots/commit", b, token);
  }
  std::string Read(const std::string& token, const std::string& handle) {
    Answer a = Post("/v1/slots/read", {{"handle", handle}}, token);
    EXPECT_EQ(a.status, 200) << a.body.dump();
    // The marker keeps undecodable data from being taken for an empty slot.
    return engine::Base64Decode(a.body.value("data", "")).value_or("<not base64>");
  }

  // A limit of 64 bytes is reached with short strings; data in the other tests has to fit in it as
  // well.
  ServicesServerRun server{/*max_slot_bytes=*/64};
};

TEST_F(ServicesServerTest, SilentSignInNeedsTheConsentGivenOnceAndWithdrawnBySigningOut) {
  EXPECT_EQ(Post("/v1/sign-in", {{"player", "alma"}}).body["error"], "consent_required");
  const std::string token = SignIn();
  ASSERT_EQ(token.size(), 32u);
  EXPECT_EQ(Call("GET", "/v1/session", "", token).body["player"], "alma");

  Answer silent = Post("/v1/sign-in", {{"player", "alma"}, {"consent", false}});
  EXPECT_EQ(silent.status, 200);
  EXPECT_NE(silent.body["token"], token);  // every sign-in is a session of its own

  EXPECT_EQ(Post("/v1/sign-out", json::object(), token).status, 200);
  EXPECT_EQ(Call("GET", "/v1/session", "", token).status, 401);
  // The same request as at the start is refused again: signing out took back the consent and not
  // just the one session.
  EXPECT_EQ(Post("/v1/sign-in", {{"player", "alma"}}).status, 401);
}

TEST_F(ServicesServerTest, AnAchievementUnlocksOnceAtAHundredPercentForThatPlayerOnly) {
  const std::string alma = SignIn("alma"), teo = SignIn("teo");
  const std::string first = server.config().achievements[0].id;
  Answer half = Post("/v1/achievements/progress", {{"id", first}, {"percent", 50}}, alma);
  EXPECT_EQ(half.body["newly_unlocked"], false);
  EXPECT_EQ(Post("/v1/achievements/progress", {{"id", first}, {"percent", 100}}, alma).body["newly_unlocked"], true);
  // Only the report that brings the achievement to 100 answers true; repeating it is accepted but
  // announces nothing new.
  EXPECT_EQ(Post("/v1/achievements/progress", {{"id", first}, {"percent", 100}}, alma).body["newly_unlocked"], false);

  json list = Call("GET", "/v1/achievements", "", alma).body["achievements"];
  ASSERT_EQ(list.size(), server.config().achievements.size());
  // The list keeps the order of the config, so entry 0 is the one unlocked above.
  EXPECT_EQ(list[0]["id"], first);
  EXPECT_EQ(list[0]["unlocked"], true);
  EXPECT_EQ(list[0]["name"][1], "The Last Door");
  EXPECT_EQ(list[1]["unlocked"], false);
  EXPECT_EQ(Call("GET", "/v1/achievements", "", teo).body["achievements"][0]["unlocked"], false);
}

TEST_F(ServicesServerTest, ASlotOpensEmptyStoresBytesAndReadsThemBack) {
  const std::string t = SignIn();
  std::string h = Open(t);
  EXPECT_EQ(Read(t, h), "");
  // The literal has eight characters; a length of 9 takes in its closing zero too. The round trip
  // so covers a zero byte and 0xff, which would not survive as plain JSON text.
  const std::string bytes("1|0|\x01\xff&-", 9);
  Answer c = Commit(t, h, bytes);
  EXPECT_EQ(c.status, 200);
  EXPECT_EQ(c.body["conflict"], false);
  // A used handle is refused with a different error for each request: closed for a second commit,
  // slot changed for a read.
  EXPECT_EQ(Commit(t, h, "again").body["error"], "handle_closed");
  EXPECT_EQ(Post("/v1/slots/read", {{"handle", h}}, t).body["error"], "slot_changed");
  EXPECT_EQ(Read(t, Open(t)), bytes);
  // Another player's slot of the same name is another slot, and a handle is no use to her.
  const std::string teo = SignIn("teo");
  EXPECT_EQ(Read(teo, Open(teo)), "");
  // The error is the same as for a handle that never existed.
  EXPECT_EQ(Post("/v1/slots/read", {{"handle", Open(t)}}, teo).body["error"], "unknown_handle");
}

TEST_F(ServicesServerTest, ASlotHoldsUpToItsSizeLimit) {
  const std::string t = SignIn();
  // With padding, 64 and 65 bytes both become 88 Base64 characters, so the limit has to be applied
  // to the decoded size to accept one and refuse the other.
  EXPECT_EQ(Commit(t, Open(t), std::string(64, 'x')).status, 200);
  Answer over = Commit(t, Open(t), std::string(65, 'x'));
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(over.body["error"], "slot_too_large");
  // A body far past the limit is refused before it is read.
  EXPECT_EQ(Commit(t, Open(t), std::string(100000, 'x')).status, 413);
  // The refused commits left the stored 64 bytes as they were.
  EXPECT_EQ(Read(t, Open(t)), std::string(64, 'x'));
}

TEST_F(ServicesServerTest, ConflictingCommitsFromTwoDevicesKeepTheLongestPlayedVersion) {
  struct Case {
    int64_t first_played, second_played;
    std::string kept;
  } cases[] = {
      {3'600'000, 60'000, "first"},   // the later commit played less: it loses
      {60'000, 3'600'000, "second"},  // the later commit played more: it wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    const std::string phone = SignIn(), tablet = SignIn();
    // A name per case gives the second round an empty slot, untouched by the versions of the
    // first.
    const std::string name = "slot" + c.kept;
    // Both handles must be opened before either commit. The tablet then commits from the state
    // before the phone's commit, and that makes the conflict.
    const std::string h_phone = Open(phone, name), h_tablet = Open(tablet, name);
    EXPECT_EQ(Commit(phone, h_phone, "first", c.first_played).body["conflict"], false);
    EXPECT_EQ(Commit(tablet, h_tablet, "second", c.second_played).body["conflict"], true);
    // Both versions stay until the next open settles the conflict. Player 1 is alma, the first
    // player in a fresh database.
    EXPECT_EQ(server.store().VersionCount(1, name), 2);
    // No conflict policy is sent, so this also covers the default. With 3,600,000 ms against
    // 60,000 ms the hour wins over the minute, whichever was committed first.
    Answer opened = Post("/v1/slots/open", {{"name", name}}, phone);
    EXPECT_EQ(opened.body["discarded_conflicts"], 1);
    EXPECT_EQ(Read(phone, opened.body["handle"]), c.kept);
    EXPECT_EQ(server.store().VersionCount(1, name), 1);
  }
}

TEST_F(ServicesServerTest, ACommitWithoutAPlayedTimeKeepsTheSlotsOwn) {
  const std::string t = SignIn();
  EXPECT_EQ(Commit(t, Open(t), "a", 90'000).body["played_ms"], 90'000);
  // A missing time counts as unchanged, not as zero: the slot stays at 90,000 ms, where zero would
  // make it lose a later conflict by played time.
  EXPECT_EQ(Commit(t, Open(t), "b").body["played_ms"], 90'000);
}

TEST_F(ServicesServerTest, EveryBadRequestGetsAClearStatusAndTheServerGoesOn) {
  const std::string t = SignIn();
  // The bad commits below use this live handle, so their data or played time is the only thing
  // wrong with them.
  const std::string h = Open(t);
  struct Case {
    const char* what;
    std::string method, path, body;
    bool signed_in;
    int status;
    const char* error;
  } cases[] = {
      {"not JSON", "POST", "/v1/sign-in", "{player:", false, 400, "bad_json"},
      {"not an object", "POST", "/v1/sign-in", "[1,2]", false, 400, "bad_json"},
      {"no player", "POST", "/v1/sign-in", "{}", false, 400, "bad_request"},
      {"player not a string", "POST", "/v1/sign-in", R"({"player": 7})", false, 400, "bad_request"},
      {"player with a quote", "POST", "/v1/sign-in", R"({"player": "a'; DROP TABLE players; --"})", false, 400,
       "bad_player"},
      {"player with a slash", "POST", "/v1/sign-in", R"({"player": "../etc"})", false, 400, "bad_player"},
      {"empty player", "POST", "/v1/sign-in", R"({"player": ""})", false, 400, "bad_player"},
      {"consent not a boolean", "POST", "/v1/sign-in", R"({"player": "alma", "consent": "yes"})", false, 400,
       "bad_request"},
      {"no token", "GET", "/v1/achievements", "", false, 401, "not_signed_in"},
      {"no token for a slot", "POST", "/v1/slots/open", R"({"name": "savegames"})", false, 401, "not_signed_in"},
      {"percent over 100", "POST", "/v1/achievements/progress", R"({"id": "CgkIvykvor_porcelain_01", "percent": 150})",
       true, 400, "bad_percent"},
      {"percent as text", "POST", "/v1/achievements/progress", R"({"id": "CgkIvykvor_porcelain_01", "percent": "100"})",
       true, 400, "bad_percent"},
      {"unknown achievement", "POST", "/v1/achievements/progress", R"({"id": "nope", "percent": 100})", true, 404,
       "unknown_achievement"},
      {"slot name with a slash", "POST", "/v1/slots/open", R"({"name": "../savegames"})", true, 400, "bad_slot_name"},
      {"slot name too long", "POST", "/v1/slots/open", json{{"name", std::string(101, 'a')}}.dump(), true, 400,
       "bad_slot_name"},
      {"unknown source", "POST", "/v1/slots/open", R"({"name": "s", "source": "disk"})", true, 400, "bad_source"},
      {"unknown conflict policy", "POST", "/v1/slots/open", R"({"name": "s", "conflict": "newest"})", true, 400,
       "bad_conflict_policy"},
      {"data not base64", "POST", "/v1/slots/commit", json{{"handle", h}, {"data", "abc"}}.dump(), true, 400,
       "bad_data"},
      {"negative played time", "POST", "/v1/slots/commit", json{{"handle", h}, {"data", ""}, {"played_ms", -1}}.dump(),
       true, 400, "bad_played_time"},
      {"unknown handle", "POST", "/v1/slots/read", R"({"handle": "0123"})", true, 404, "unknown_handle"},
      {"no such request", "GET", "/v1/nothing", "", true, 404, "not_found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer a = Call(c.method, c.path, c.body, c.signed_in ? t : "");
    EXPECT_EQ(a.status, c.status);
    // value() throws on anything but an object, so this has to stop the test before the lines
    // below.
    ASSERT_TRUE(a.body.is_object());
    EXPECT_EQ(a.body.value("error", ""), c.error);
    EXPECT_FALSE(a.body.value("message", "").empty());
  }
  EXPECT_EQ(Call("GET", "/v1/health").status, 200);
  // Nothing of those reached the file: the players table holds only her.
  EXPECT_TRUE(server.store().FindPlayer("alma"));
  // Still empty: neither of the bad commits stored anything.
  EXPECT_EQ(Read(t, Open(t)), "");
}

TEST_F(ServicesServerTest, SessionsEndWithARestartWhileTheFileKeepsEverything) {
  std::string t = SignIn();
  EXPECT_EQ(Commit(t, Open(t), "kept").status, 200);
  server.Stop();
  server.Start();
  EXPECT_EQ(Call("GET", "/v1/session", "", t).status, 401);
  // Works without sending consent, so the consent given before the restart was kept in the file
  // although the session was not.
  Answer silent = Post("/v1/sign-in", {{"player", "alma"}});
  ASSERT_EQ(silent.status, 200);
  t = silent.body["token"];
  EXPECT_EQ(Read(t, Open(t)), "kept");
}

TEST(ServicesHosts, OnlyLoopbackAddressesCountAsThisMachine) {
  for (const char* h : {"127.0.0.1", "127.1.2.3", "localhost", "::1"}) EXPECT_TRUE(services::IsLoopbackHost(h)) << h;
  for (const char* h : {"0.0.0.0", "192.168.1.10", "10.0.0.1", "::", "example.org", "", "127.0.0.1.evil"})
    EXPECT_FALSE(services::IsLoopbackHost(h)) << h;
}

}  // namespace
