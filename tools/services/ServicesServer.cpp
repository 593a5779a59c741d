/*
 * Answers JSON requests over httplib and keeps the short-lived state that ties them together.
 * Signing in yields a token that names a session; opening a slot with that token yields a handle
 * that remembers which stored version was opened, and reading or committing goes through that
 * handle. Handlers run on httplib's worker threads, so mutex_ guards both maps, the serial counter
 * and the log, and it is released before the store is called. Handlers check their input step by
 * step, and the first failed check writes the error reply and returns.
 */
#include "tools/services/ServicesServer.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/net/Base64.h"
#include "tools/services/ServicesStore.h"

namespace services {
namespace {

using nlohmann::json;

// Enough for a few devices of a few players; a client that signs in in a loop pushes out its own oldest
// sessions instead of growing the server.
constexpr size_t kMaxSessions = 256;
// The limit counts the handles of all sessions together. Opening one more drops the oldest handle,
// whose owner then gets unknown_handle and has to open the slot again.
constexpr size_t kMaxOpenSlots = 256;

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& code, const std::string& message) {
  Reply(res, status, json{{"error", code}, {"message", message}});
}

/// The request body as a JSON object; a 400 reply and nothing otherwise.
std::optional<json> Body(const httplib::Request& req, httplib::Response& res) {
  json j = json::parse(req.body, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    Fail(res, 400, "bad_json", "the body must be a JSON object");
    return std::nullopt;
  }
  return j;
}

/// A string field; a 400 reply and nothing when it is missing or not a string.
std::optional<std::string> StringField(const json& j, const char* key, httplib::Response& res) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    Fail(res, 400, "bad_request", std::string("\"") + key + "\" must be a string");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Length is counted in bytes and the ranges are plain ASCII, so an accented letter in UTF-8 is
// refused whatever the locale. An empty string fails too.
bool AllOf(const std::string& s, size_t max, const char* extra) {
  if (s.empty() || s.size() > max) return false;
  return std::all_of(s.begin(), s.end(), [extra](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::string_view(extra).find(c) != std::string_view::npos);
  });
}

// The names keep the order of the configuration: Spanish, English, Italian. unlocked_at_ms is 0
// while the achievement is locked.
json AchievementJson(const AchievementState& a) {
  return json{{"id", a.def.id},
              {"key", a.def.key},
              {"name", json::array({a.def.name[0], a.def.name[1], a.def.name[2]})},
              {"percent", a.percent},
              {"unlocked", a.unlocked},
              {"unlocked_at_ms", a.unlocked_at_ms}};
}

// Evicts by smallest serial, not by map order, because the keys are random text. Callers hold
// mutex_ and call this right after an insert: with a limit of 256 and serials 1 to 257 in the map,
// serial 1 goes, and the new entry survives because its serial is the highest.
template <class Map>
void DropOldest(Map& m, size_t max) {
  while (m.size() > max) {
    auto oldest = std::min_element(m.begin(), m.end(),
                                   [](const auto& a, const auto& b) { return a.second.serial < b.second.serial; });
    m.erase(oldest);
  }
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  in_addr a{};
  if (inet_pton(AF_INET, host.c_str(), &a) != 1) return false;
  return (ntohl(a.s_addr) >> 24) == 127;
}

bool IsValidSlotName(const std::string& name) { return AllOf(name, 100, "._-~"); }
bool IsValidPlayerName(const std::string& name) { return AllOf(name, 64, "._-"); }

// Routes are registered here, so they are in place before Bind() and Run() can be called. With the
// default slot limit of 3145728 bytes the request limit becomes 3145728 / 3 * 4 + 8192 = 4202496
// bytes. CommitSlot checks the exact slot size again after decoding.
ServicesServer::ServicesServer(ServicesStore& store, ServerOptions options)
    : store_(store), options_(options), http_(std::make_unique<httplib::Server>()) {
  // Base64 grows the bytes by a third; the rest of a commit is a few short fields.
  http_->set_payload_max_length(options_.max_slot_bytes / 3 * 4 + 8192);
  // A connection occupies one of httplib's worker threads while it is open, so slow or idle
  // clients are cut off after a few seconds to free the thread for others.
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_keep_alive_timeout(2);
  Routes();
}

// The handlers capture this, so a thread still inside Run() must have returned before the members
// are destroyed.
ServicesServer::~ServicesServer() { Stop(); }

// httplib reports the two cases differently: bind_to_any_port gives the chosen port or -1,
// bind_to_port only success or failure. Both are brought to the same result here.
int ServicesServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool ServicesServer::Run() { return http_->listen_after_bind(); }

void ServicesServer::Stop() { http_->stop(); }

bool ServicesServer::IsRunning() const { return http_->is_running(); }

// Makes the session tokens and the slot handles: four 32-bit values, eight hex digits each, 32
// characters in all. Digits are taken from the lowest four bits up, so 0x1234ABCD becomes
// "dcba4321". Each thread has its own random_device, so no lock is needed here.
std::string ServicesServer::NewSecret() {
  // 128 bits from the system's random source: a token is the only proof of a sign-in.
  static thread_local std::random_device rd;
  std::string s;
  static constexpr char kHex[] = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    const uint32_t v = rd();
    for (int k = 0; k < 8; ++k) s += kHex[(v >> (4 * k)) & 15];
  }
  return s;
}

// Takes mutex_, which is not recursive, so it must not be called by code that already holds it.
// The lock also keeps the lines of parallel requests from mixing.
void ServicesServer::Log(const httplib::Request& req, const httplib::Response& res) {
  if (!options_.log) return;
  std::lock_guard lock(mutex_);
  *options_.log << req.method << ' ' << req.path << ' ' << res.status << '\n' << std::flush;
}

void ServicesServer::Routes() {
  http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
  // Exceptions thrown in a handler, such as the store's database errors, end up here. Their text
  // goes to the log only; the client gets a fixed message.
  http_->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown failure";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    if (options_.log) {
      std::lock_guard lock(mutex_);
      *options_.log << req.method << ' ' << req.path << " failed: " << what << '\n' << std::flush;
    }
    Fail(res, 500, "internal", "the server could not answer this request");
  });
  // Statuses httplib sets itself (no route, a body over the limit) still get a JSON body.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // httplib also calls this handler for error statuses set by Fail(). Those replies already have
    // a body with a more exact code, which must not be overwritten.
    if (!res.body.empty()) return;
    if (res.status == 404) Fail(res, 404, "not_found", "no such request");
    else if (res.status == 413) Fail(res, 413, "too_large", "the request is larger than the slot size limit");
    else Fail(res, res.status, "bad_request", "the request could not be read");
  });
  http_->Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
    Reply(res, 200, json{{"service", "porcelain-services"}, {"protocol", 1}});
  });
  // Wraps a member function as an httplib handler. fn is captured by value, since the parameter is
  // gone by the time a request arrives.
  auto route = [this](void (ServicesServer::*fn)(const httplib::Request&, httplib::Response&)) {
    return [this, fn](const httplib::Request& req, httplib::Response& res) { (this->*fn)(req, res); };
  };
  http_->Post("/v1/sign-in", route(&ServicesServer::SignIn));
  http_->Get("/v1/session", route(&ServicesServer::SessionInfo));
  http_->Post("/v1/sign-out", route(&ServicesServer::SignOut));
  http_->Post("/v1/achievements/progress", route(&ServicesServer::ReportProgress));
  http_->Get("/v1/achievements", route(&ServicesServer::ListAchievements));
  http_->Post("/v1/slots/open", route(&ServicesServer::OpenSlot));
  http_->Post("/v1/slots/commit", route(&ServicesServer::CommitSlot));
  http_->Post("/v1/slots/read", route(&ServicesServer::ReadSlot));
}

// Looks the token up in sessions_ and hands out a copy of the session, because another thread may
// erase the entry as soon as the lock is released. A missing header reads as an empty string and
// so ends in the same 401 as an unknown token. token_out is written only on success and may be
// null.
std::unique_ptr<ServicesServer::Session> ServicesServer::Authorise(const httplib::Request& req, httplib::Response& res,
                                                                   std::string* token_out) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (header.rfind(kBearer, 0) == 0) {
    const std::string token = header.substr(kBearer.size());
    std::lock_guard lock(mutex_);
    if (auto it = sessions_.find(token); it != sessions_.end()) {
      if (token_out) *token_out = token;
      return std::make_unique<Session>(it->second);
    }
  }
  Fail(res, 401, "not_signed_in", "sign in first");
  return nullptr;
}

// Consent sent with the request is stored and creates the player if needed; without it, only a
// player whose stored consent still stands gets a session.
void ServicesServer::SignIn(const httplib::Request& req, httplib::Response& res) {
  auto body = Body(req, res);
  if (!body) return;
  auto player = StringField(*body, "player", res);
  if (!player) return;
  if (!IsValidPlayerName(*player)) {
    Fail(res, 400, "bad_player", "a player name is 1 to 64 letters, digits, '.', '_' or '-'");
    return;
  }
  // A missing field counts as no consent; a value of another type is refused instead of being
  // converted.
  bool consent = false;
  if (auto it = body->find("consent"); it != body->end()) {
    if (!it->is_boolean()) {
      Fail(res, 400, "bad_request", "\"consent\" must be true or false");
      return;
    }
    consent = it->get<bool>();
  }
  ServicesStore::Player p;
  if (consent) {
    p = store_.ConsentPlayer(*player);
  } else {
    auto found = store_.FindPlayer(*player);
    // Without her agreement (given once, kept until she signs out) nobody is signed in silently.
    if (!found || !found->consented) {
      Fail(res, 401, "consent_required", "the player has not agreed to sign in");
      return;
    }
    p = *found;
  }
  const std::string token = NewSecret();
  {
    std::lock_guard lock(mutex_);
    // Each sign-in adds a session under a fresh token and leaves the player's earlier ones in
    // place, so several devices can be signed in at once.
    sessions_[token] = Session{p.id, *player, ++serial_};
    DropOldest(sessions_, kMaxSessions);
  }
  Reply(res, 200, json{{"token", token}, {"player", *player}});
}

void ServicesServer::SessionInfo(const httplib::Request& req, httplib::Response& res) {
  auto s = Authorise(req, res, nullptr);
  if (!s) return;
  Reply(res, 200, json{{"signed_in", true}, {"player", s->player}});
}

void ServicesServer::SignOut(const httplib::Request& req, httplib::Response& res) {
  std::string token;
  auto s = Authorise(req, res, &token);
  if (!s) return;
  store_.WithdrawConsent(s->player_id);
  {
    std::lock_guard lock(mutex_);
    sessions_.erase(token);
    // Handles work only together with the token that opened them. Left behind, they would be of no
    // use and would still take up places under kMaxOpenSlots.
    std::erase_if(slots_, [&](const auto& kv) { return kv.second.token == token; });
  }
  Reply(res, 200, json{{"signed_in", false}});
}

void ServicesServer::ReportProgress(const httplib::Request& req, httplib::Response& res) {
  auto s = Authorise(req, res, nullptr);
  if (!s) return;
  auto body = Body(req, res);
  if (!body) return;
  auto id = StringField(*body, "id", res);
  if (!id) return;
  auto pct = body->find("percent");
  // The order of the tests matters: get<double>() throws on a value that is not a number, so
  // is_number() has to come first. Both 0 and 100 are accepted.
  if (pct == body->end() || !pct->is_number() || !std::isfinite(pct->get<double>()) || pct->get<double>() < 0 ||
      pct->get<double>() > 100) {
    Fail(res, 400, "bad_percent", "\"percent\" must be a number from 0 to 100");
    return;
  }
  const auto unlocked_now = store_.ReportProgress(s->player_id, *id, pct->get<double>());
  // An empty result means the id is unknown; a result holding false means the progress was stored
  // but unlocked nothing new. Test the optional here, not the value in it.
  if (!unlocked_now) {
    Fail(res, 404, "unknown_achievement", "no achievement has this identifier");
    return;
  }
  Reply(res, 200, json{{"id", *id}, {"newly_unlocked", *unlocked_now}});
}

void ServicesServer::ListAchievements(const httplib::Request& req, httplib::Response& res) {
  auto s = Authorise(req, res, nullptr);
  if (!s) return;
  json list = json::array();
  for (const AchievementState& a : store_.Achievements(s->player_id)) list.push_back(AchievementJson(a));
  Reply(res, 200, json{{"achievements", list}});
}

void ServicesServer::OpenSlot(const httplib::Request& req, httplib::Response& res) {
  std::string token;
  auto s = Authorise(req, res, &token);
  if (!s) return;
  auto body = Body(req, res);
  if (!body) return;
  auto name = StringField(*body, "name", res);
  if (!name) return;
  if (!IsValidSlotName(*name)) {
    Fail(res, 400, "bad_slot_name", "a slot name is 1 to 100 letters, digits, '.', '_', '-' or '~'");
    return;
  }
  // This server is the network and keeps no separate cache, so both sources read the same versions;
  // the conflict policy is the one the game asks for and the only one there is.
  const std::string source = body->value("source", std::string("cache_or_network"));
  if (source != "cache_or_network" && source != "network") {
    Fail(res, 400, "bad_source", "\"source\" is \"cache_or_network\" or \"network\"");
    return;
  }
  const std::string policy = body->value("conflict", std::string("longest_played_time"));
  if (policy != "longest_played_time") {
    Fail(res, 400, "bad_conflict_policy", "\"conflict\" can only be \"longest_played_time\"");
    return;
  }
  // This changes stored data: the store creates a slot that does not exist yet and deletes the
  // versions that lose a conflict.
  const ServicesStore::Opened opened = store_.OpenSlot(s->player_id, *name);
  const std::string handle = NewSecret();
  {
    std::lock_guard lock(mutex_);
    // The handle notes the version found now, which a later commit names as its base. The played
    // time and description are kept as defaults for a commit that leaves them out; the content is
    // not kept, only its size is sent, and ReadSlot fetches it.
    slots_[handle] = OpenedSlot{token,
                                s->player_id,
                                *name,
                                opened.head.version,
                                opened.head.played_ms,
                                opened.head.description,
                                false,
                                ++serial_};
    DropOldest(slots_, kMaxOpenSlots);
  }
  Reply(res, 200, json{{"handle", handle},
                       {"name", *name},
                       {"played_ms", opened.head.played_ms},
                       {"description", opened.head.description},
                       {"size", opened.head.data.size()},
                       {"discarded_conflicts", opened.discarded}});
}

// Checks every field before it touches the handle, so a request with malformed data can be
// corrected and sent again with the same handle.
void ServicesServer::CommitSlot(const httplib::Request& req, httplib::Response& res) {
  std::string token;
  auto s = Authorise(req, res, &token);
  if (!s) return;
  auto body = Body(req, res);
  if (!body) return;
  auto handle = StringField(*body, "handle", res);
  if (!handle) return;
  auto encoded = StringField(*body, "data", res);
  if (!encoded) return;
  std::optional<std::string> data = engine::Base64Decode(*encoded);
  if (!data) {
    Fail(res, 400, "bad_data", "\"data\" must be base64");
    return;
  }
  // The limit applies to the decoded bytes; the request limit set in the constructor is a little
  // wider, to leave room for the other fields.
  if (data->size() > options_.max_slot_bytes) {
    Fail(res, 413, "slot_too_large",
         "a slot holds at most " + std::to_string(options_.max_slot_bytes) + " bytes");
    return;
  }
  std::optional<int64_t> played;
  if (auto it = body->find("played_ms"); it != body->end()) {
    if (!it->is_number_integer() || it->get<int64_t>() < 0) {
      Fail(res, 400, "bad_played_time", "\"played_ms\" must be a whole number of milliseconds, 0 or more");
      return;
    }
    played = it->get<int64_t>();
  }
  std::optional<std::string> description;
  if (body->contains("description")) {
    description = StringField(*body, "description", res);
    if (!description) return;
  }
  OpenedSlot slot;
  {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(*handle);
    // A handle opened under another token gets the same reply as one that does not exist, so the
    // reply does not reveal that it is in use.
    if (it == slots_.end() || it->second.token != token) {
      Fail(res, 404, "unknown_handle", "open the slot first");
      return;
    }
    if (it->second.committed) {
      Fail(res, 409, "handle_closed", "this opened slot has been committed already; open it again");
      return;
    }
    // The test and the mark happen under one lock, so of two parallel commits with the same handle
    // one goes on and the other gets 409. The mark is set before the store is called and stays set
    // if the store throws; the client then has to open the slot again.
    it->second.committed = true;
    slot = it->second;
  }
  bool conflict = false;
  const SlotVersion v = store_.Commit(slot.player_id, slot.name, slot.version, *data,
                                      played.value_or(slot.played_ms), description.value_or(slot.description),
                                      conflict);
  Reply(res, 200, json{{"played_ms", v.played_ms}, {"size", v.data.size()}, {"conflict", conflict}});
}

// A committed handle is not refused by its flag. Its base version was deleted by the commit, so
// ReadVersion() finds nothing and the reply is 409. The same happens when another client's commit
// or open removed that version.
void ServicesServer::ReadSlot(const httplib::Request& req, httplib::Response& res) {
  std::string token;
  auto s = Authorise(req, res, &token);
  if (!s) return;
  auto body = Body(req, res);
  if (!body) return;
  auto handle = StringField(*body, "handle", res);
  if (!handle) return;
  OpenedSlot slot;
  {
    std::lock_guard lock(mutex_);
    auto it = slots_.find(*handle);
    if (it == slots_.end() || it->second.token != token) {
      Fail(res, 404, "unknown_handle", "open the slot first");
      return;
    }
    // The copy lets the store call below run without the lock, even if the entry is dropped in the
    // meantime.
    slot = it->second;
  }
  const auto v = store_.ReadVersion(slot.player_id, slot.name, slot.version);
  if (!v) {
    Fail(res, 409, "slot_changed", "the slot was committed since it was opened; open it again");
    return;
  }
  Reply(res, 200, json{{"data", engine::Base64Encode(v->data)}, {"played_ms", v->played_ms}});
}

}  // namespace services
