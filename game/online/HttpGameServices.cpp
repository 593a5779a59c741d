/*
 * Carries out the game's platform requests as JSON calls over HTTP, sent through one worker. Every
 * call goes through Request, which reads the answer into an Answer, and the request's own handler
 * then turns that into the reply the game expects. The session is token_: a successful sign-in
 * fills it, and a sign-out or a 401 to the current token empties it. Requests that need a session
 * do not go out without one; they post a failure through Later instead, so the reply still comes
 * after the call has returned.
 */
#include "game/online/HttpGameServices.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/net/Base64.h"
#include "engine/net/MainLoopQueue.h"

namespace game {

using nlohmann::json;

/// A reply as the client reads it: the status, the body when it is a JSON object, and why it failed.
struct HttpGameServices::Answer {
  int status = 0;     ///< 0: no answer
  json body;          ///< an object, or null when the answer was not one
  std::string failure;
  // A 2xx status is not enough: the body must also be an object, so a 200 with an empty body
  // counts as failed.
  bool ok() const { return status >= 200 && status < 300 && body.is_object(); }
  std::string error() const { return body.is_object() ? body.value("error", std::string()) : std::string(); }
};

namespace {

// 401 must be tested before the general 4xx range, which would otherwise claim it. So 401 is an
// authentication error, 404 bad input and 503 internal. A 2xx whose body was not an object also
// ends as internal.
SavedGameRequestStatus SlotStatus(int status) {
  if (status == 0) return SavedGameRequestStatus::TimeoutError;
  if (status == 401) return SavedGameRequestStatus::AuthenticationError;
  if (status >= 400 && status < 500) return SavedGameRequestStatus::BadInputError;
  return SavedGameRequestStatus::InternalError;
}

// Without an answer the text ends with failure; with one it ends with the status and, if there is
// one, the server's own error in brackets, as in "failed: the server answered 503 (busy)".
std::string Describe(const std::string& what, int status, const std::string& failure, const std::string& error) {
  if (status == 0) return "game services: " + what + " failed: " + failure;
  return "game services: " + what + " failed: the server answered " + std::to_string(status) +
         (error.empty() ? "" : " (" + error + ")");
}

}  // namespace

HttpGameServices::HttpGameServices(const ServicesSettings& settings)
    : settings_(settings),
      worker_(engine::HttpWorkerOptions{.address = settings.address,
                                        .connect_seconds = settings.connect_seconds,
                                        .reply_seconds = settings.reply_seconds}) {}

HttpGameServices::~HttpGameServices() = default;

// Holds life_ weakly: once the client is destroyed the pointer has expired and f is dropped, so a
// posted reply does not run for a client that is gone.
void HttpGameServices::Later(std::function<void()> f) {
  std::weak_ptr<int> life = life_;
  engine::MainLoopQueue::Post([life, f = std::move(f)] {
    if (!life.expired()) f();
  });
}

void HttpGameServices::Request(const std::string& method, const std::string& path, const std::string& body,
                               bool signed_in, Handler handler) {
  engine::HttpRequest r{method, path, body, {}};
  if (signed_in) r.headers.emplace_back("Authorization", "Bearer " + token_);
  // The token as it was when the request left, because token_ may have changed by the time the
  // answer comes. If she signed in again meanwhile, a late 401 for the old token must not end the
  // new session. It is empty for requests sent without a session, which therefore never clear one.
  const std::string sent_token = signed_in ? token_ : std::string();
  worker_.Send(std::move(r), [this, path, sent_token, handler = std::move(handler)](const engine::HttpReply& reply) {
    Answer a;
    a.status = reply.status;
    a.failure = reply.failure;
    if (reply.status != 0) {
      // Read as every JSON of the game is: an answer nested past the limit is refused here, before the
      // handlers copy parts of it.
      std::vector<std::string> unread;
      // JSON that parses but is not an object, such as a list, is refused too. Resetting the body
      // to null makes ok() false and error() empty, so handlers need no check of their own for it.
      if (!engine::ParseJson(reply.body, path, a.body, unread) || !a.body.is_object()) {
        a.body = json();
        // A reason already given by the worker is kept.
        if (a.failure.empty()) a.failure = "the answer is not JSON";
      }
    }
    // The server no longer knows this session (it restarted, or she signed out elsewhere).
    if (a.status == 401 && !sent_token.empty() && sent_token == token_) token_.clear();
    if (debug_log_) engine::Log::Info("game services: " + path + " -> " + std::to_string(a.status));
    // Runs last, so a handler that looks at token_ after a 401 already finds the session ended.
    handler(a);
  });
}

// One sign-in attempt, without any screen. The bool given to done is true only when the server
// wants the player's consent first; SignInFlow uses it to decide whether to ask. The request
// carries no token, since it is the one that obtains it.
void HttpGameServices::SendSignIn(bool consent, std::function<void(SignInStatus, bool)> done) {
  const json body{{"player", settings_.player}, {"consent", consent}};
  Request("POST", "/v1/sign-in", body.dump(), false, [this, done = std::move(done)](const Answer& a) {
    // A missing token, one of another type and an empty one all count as a failed sign-in, even
    // with a 200. The type is tested before get, which throws on a mismatch.
    const json token = a.ok() ? a.body.value("token", json()) : json();
    if (token.is_string() && !token.get<std::string>().empty()) {
      token_ = token.get<std::string>();
      done(SignInStatus::Success, false);
      return;
    }
    // A request for consent is an expected answer, so it returns before the warning is logged.
    if (a.status == 401 && a.error() == "consent_required") {
      done(SignInStatus::NotAuthenticated, true);
      return;
    }
    engine::Log::Warning(Describe("signing in", a.status, a.ok() ? "the answer holds no session" : a.failure, a.error()));
    done(a.status == 0 ? SignInStatus::NetworkError : SignInStatus::InternalError, false);
  });
}

// Drops the consent flag: a player who has not agreed yet simply gets false, and no screen is
// opened.
void HttpGameServices::SilentSignIn(std::function<void(bool)> reply) {
  SendSignIn(false, [reply = std::move(reply)](SignInStatus s, bool) {
    if (reply) reply(s == SignInStatus::Success);
  });
}

void HttpGameServices::Configure() {
  // porcelain-services needs no set-up for saved games or server codes: every session may use its slots.
}

// Tries without consent first, so a player who agreed before sees no screen. Only if the server
// asks for consent is the screen shown, and agreeing sends a second attempt with consent set. With
// prompt_once the screen is skipped if this client has already shown it.
void HttpGameServices::SignInFlow(bool prompt_once, std::function<void(SignInStatus)> done) {
  std::weak_ptr<int> life = life_;
  SendSignIn(false, [this, prompt_once, life, done = std::move(done)](SignInStatus s, bool consent_required) {
    if (!consent_required) {
      done(s);
      return;
    }
    ServicesScreens* screens = CurrentServicesScreens();
    // With no screens to ask on, nobody can agree, so this ends as Canceled just as a refusal
    // does.
    if (!screens || (prompt_once && prompt_shown_)) {
      done(SignInStatus::Canceled);
      return;
    }
    // Set before the answer is known and by both kinds of sign-in, so a declined screen, or one
    // opened by Authenticate, also stops a later SignIn from asking.
    prompt_shown_ = true;
    screens->AskToSignIn(settings_.player, [this, life, done](bool agreed) {
      // The player may answer long after the question, when the client has been replaced. The
      // check must come before any use of this; done is then not called.
      if (life.expired()) return;
      if (!agreed) {
        done(SignInStatus::Canceled);
        return;
      }
      // The consent flag is ignored this time, so a server that asks again ends in
      // NotAuthenticated rather than in another screen.
      SendSignIn(true, [done](SignInStatus s2, bool) { done(s2); });
    });
  });
}

void HttpGameServices::SignIn(std::function<void(SignInStatus)> reply) {
  SignInFlow(true, [reply = std::move(reply)](SignInStatus s) {
    if (reply) reply(s);
  });
}

// Unlike SignIn it may show the screen again after a refusal, and it reduces the outcome to
// success or not.
void HttpGameServices::Authenticate(std::function<void(bool)> reply) {
  SignInFlow(false, [reply = std::move(reply)](SignInStatus s) {
    if (reply) reply(s == SignInStatus::Success);
  });
}

void HttpGameServices::SignOut() {
  if (token_.empty()) return;
  // Must come before the clear below, because Request copies token_ into the header. The session
  // ends at once on this side, whatever the server answers, and a late 401 no longer matches the
  // empty token.
  Request("POST", "/v1/sign-out", "{}", true, [](const Answer&) {});
  token_.clear();
}

void HttpGameServices::ReportProgress(const std::string& achievement_id, double percent,
                                      std::function<void(bool)> reply) {
  if (token_.empty()) {
    Later([reply = std::move(reply)] {
      if (reply) reply(false);
    });
    return;
  }
  const json body{{"id", achievement_id}, {"percent", percent}};
  // The reply is true only for a 2xx with an object as its body.
  Request("POST", "/v1/achievements/progress", body.dump(), true, [reply = std::move(reply)](const Answer& a) {
    if (!a.ok()) engine::Log::Warning(Describe("reporting an achievement", a.status, a.failure, a.error()));
    if (reply) reply(a.ok());
  });
}

// All or nothing: one entry that cannot be read makes the whole list fail, and the reply then gets
// false with an empty list.
void HttpGameServices::LoadAchievements(std::function<void(bool, const std::vector<AchievementEntry>&)> reply) {
  if (token_.empty()) {
    Later([reply = std::move(reply)] {
      if (reply) reply(false, {});
    });
    return;
  }
  Request("GET", "/v1/achievements", "", true, [reply = std::move(reply)](const Answer& a) {
    std::vector<AchievementEntry> list;
    bool ok = a.ok() && a.body.value("achievements", json()).is_array();
    if (ok) {
      for (const json& e : a.body["achievements"]) {
        // value() throws on anything but an object, so the kind of e is checked first, here and
        // again at the start of the condition below.
        const json names = e.is_object() ? e.value("name", json()) : json();
        // Every type is checked before the entry is copied, because get throws on a mismatch.
        // Exactly three names are required, as the array in AchievementEntry has three places.
        if (!e.is_object() || !e.value("id", json()).is_string() || !e.value("unlocked", json()).is_boolean() ||
            !names.is_array() || names.size() != 3 || !names[0].is_string() || !names[1].is_string() ||
            !names[2].is_string()) {
          ok = false;
          break;
        }
        list.push_back({e["id"].get<std::string>(),
                        {names[0].get<std::string>(), names[1].get<std::string>(), names[2].get<std::string>()},
                        e["unlocked"].get<bool>()});
      }
    }
    if (!ok) {
      engine::Log::Warning(Describe("listing the achievements", a.status,
                                    a.ok() ? "the list is not one the game can read" : a.failure, a.error()));
      // Drops the entries read before the bad one, so the caller never sees part of a list.
      list.clear();
    }
    if (reply) reply(ok, list);
  });
}

void HttpGameServices::ShowAchievementsUI() {
  if (token_.empty()) engine::Log::Info("game services: the achievements are shown to a signed-in player only");
  // Without a session this is answered with false and nothing opens. The screens are looked up
  // when the list arrives, not when it is asked for, since they may have changed in between.
  LoadAchievements([](bool ok, const std::vector<AchievementEntry>& list) {
    if (!ok) return;
    if (ServicesScreens* screens = CurrentServicesScreens()) screens->ShowAchievements(list);
  });
}

void HttpGameServices::OpenSavedGame(const std::string& name,
                                     std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) {
  if (token_.empty()) {
    Later([reply = std::move(reply)] {
      if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
    });
    return;
  }
  const json body{{"name", name}, {"source", "cache_or_network"}, {"conflict", "longest_played_time"}};
  Request("POST", "/v1/slots/open", body.dump(), true, [name, reply = std::move(reply)](const Answer& a) {
    SavedGameMetadata m;
    const json handle = a.ok() ? a.body.value("handle", json()) : json();
    const json played = a.ok() ? a.body.value("played_ms", json()) : json();
    // Both a handle and a whole-number played time are needed. The name is taken from the request,
    // not from the answer.
    if (handle.is_string() && played.is_number_integer()) {
      m = {handle.get<std::string>(), name, played.get<int64_t>()};
      if (reply) reply(SavedGameRequestStatus::Success, m);
      return;
    }
    engine::Log::Warning(Describe("opening the saved game", a.status,
                                  a.ok() ? "the answer names no opened slot" : a.failure, a.error()));
    // An answer that passed ok() but names no slot is internal; SlotStatus judges only the failed
    // ones.
    if (reply) reply(a.ok() ? SavedGameRequestStatus::InternalError : SlotStatus(a.status), m);
  });
}

// The content travels as Base64 because a JSON string must be valid text, while bytes may hold
// anything. The reply gets back the same slot it was called with, on failure too, except without a
// session, when it gets an empty one.
void HttpGameServices::CommitSavedGame(const SavedGameMetadata& slot, const std::string& bytes,
                                       std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> reply) {
  if (token_.empty()) {
    Later([reply = std::move(reply)] {
      if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
    });
    return;
  }
  // No played time and no description: the slot keeps its own.
  const json body{{"handle", slot.handle}, {"data", engine::Base64Encode(bytes)}};
  Request("POST", "/v1/slots/commit", body.dump(), true, [slot, reply = std::move(reply)](const Answer& a) {
    if (!a.ok()) engine::Log::Warning(Describe("storing the saved game", a.status, a.failure, a.error()));
    if (reply) reply(a.ok() ? SavedGameRequestStatus::Success : SlotStatus(a.status), slot);
  });
}

void HttpGameServices::ReadSavedGame(const SavedGameMetadata& slot,
                                     std::function<void(SavedGameRequestStatus, const std::string&)> reply) {
  if (token_.empty()) {
    Later([reply = std::move(reply)] {
      if (reply) reply(SavedGameRequestStatus::AuthenticationError, {});
    });
    return;
  }
  const json body{{"handle", slot.handle}};
  Request("POST", "/v1/slots/read", body.dump(), true, [reply = std::move(reply)](const Answer& a) {
    const json data = a.ok() ? a.body.value("data", json()) : json();
    // Data that is missing, not a string or not decodable all end as no value, so one test below
    // covers the three.
    std::optional<std::string> bytes = data.is_string() ? engine::Base64Decode(data.get<std::string>()) : std::nullopt;
    if (bytes) {
      if (reply) reply(SavedGameRequestStatus::Success, *bytes);
      return;
    }
    engine::Log::Warning(Describe("reading the saved game", a.status,
                                  a.ok() ? "the answer holds no readable content" : a.failure, a.error()));
    // As in OpenSavedGame, a good status without usable content is internal. The reply then gets
    // an empty text, so a caller must look at the status to tell a failure from an empty slot.
    if (reply) reply(a.ok() ? SavedGameRequestStatus::InternalError : SlotStatus(a.status), {});
  });
}

}  // namespace game
