#include "tests/game/playthrough/GhostGameBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/hazards/AttackTrigger.h"
#include "game/player/Player.h"
#include "game/rooms/graveyard/Area10_1Puzzle.h"
#include "game/rooms/graveyard/Fantasmita.h"
#include "game/rooms/graveyard/Tronco.h"

namespace game::playthrough {

using engine::Vector2;

namespace {

// The floor, on a grid of 0.1: she steers by the cells her feet may stand on.
constexpr float kCell = 0.1f, kMinX = -8, kMinY = -5;
constexpr int kCols = 160, kRows = 100;
constexpr float kFeetBelow = 0.42f, kFeetRadius = 0.16f;
// A ghost within this of her body is touched; she aims to put her body across its way.
constexpr float kReach = 0.35f;
// How far from the stump a ghost takes its apple.
constexpr float kArrived = 0.5f;

Vector2 FeetOf(const Player& girl) { return girl.transform().position().xy() - Vector2{0, kFeetBelow}; }

const Area10_1Puzzle* ThePuzzle() {
  return engine::World::Get().FindObjectOfType<Area10_1Puzzle>();
}

// What the camera shows, in world units.
engine::Bounds2D OnScreen() {
  const engine::Camera* cam = engine::World::Get().FindObjectOfType<engine::Camera>();
  if (!cam) return {{-1e9f, -1e9f}, {1e9f, 1e9f}};
  const Vector2 c = cam->transform().position().xy();
  const float h = cam->orthographic_size, w = h * 16.0f / 9.0f;
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

}  // namespace

void GhostGameBot::See() {
  Picture p;
  p.time = engine::Time::time();
  const Area10_1Puzzle* puzzle = ThePuzzle();
  const engine::GameObject* light = puzzle ? puzzle->Light.get() : nullptr;
  p.light_on = light && light->activeInHierarchy();
  p.light = light ? light->transform().position().xy() : Vector2{};
  const engine::Bounds2D screen = OnScreen();
  const double frame = engine::Time::unscaledDeltaTime();
  std::vector<const Fantasmita*> flying;
  for (const auto& go : engine::World::Get().allObjects()) {
    if (!go->activeInHierarchy()) continue;
    const Fantasmita* f = go->GetComponent<Fantasmita>();
    if (!f) continue;
    const Tronco* stump = f->target_tronco.get();
    const Vector2 at = go->transform().position().xy();
    p.ghosts.push_back({f, at, f->tipo == TypeFantasmita::malo, f->first_road,
                        stump ? stump->transform().position().xy() : at});
    flying.push_back(f);
    auto t = std::find_if(tracked_.begin(), tracked_.end(), [f](const Tracked& k) { return k.id == f && !k.gone; });
    if (t == tracked_.end()) {
      tracked_.push_back({f, 0, f->tipo == TypeFantasmita::malo, f->first_road, false});
      t = tracked_.end() - 1;
    }
    if (screen.Contains(at) && !t->was_going_home) t->in_sight += frame;
    if (f->first_road && !t->was_going_home) {
      t->was_going_home = true;
      if (t->grey) grey_in_sight_.push_back(t->in_sight);
    }
  }
  // A ghost that went out before it turned home was put out by her touch (or taken back by its pool).
  for (Tracked& t : tracked_) {
    if (t.gone || std::find(flying.begin(), flying.end(), t.id) != flying.end()) continue;
    t.gone = true;
    if (!t.was_going_home && t.id->dis) ++(t.grey ? grey_touched_ : white_touched_);
  }
  std::erase_if(tracked_, [](const Tracked& t) { return t.gone; });
  pictures_.push_back(std::move(p));
  while (pictures_.size() > 2 && pictures_[1].time <= engine::Time::time() - limits_.reaction) pictures_.pop_front();
}

const GhostGameBot::Picture* GhostGameBot::Seen() const {
  if (pictures_.empty()) return nullptr;
  const double wanted = engine::Time::time() - limits_.reaction;
  const Picture* seen = &pictures_.front();
  for (const Picture& p : pictures_)
    if (p.time <= wanted) seen = &p;
  return seen;
}

Vector2 GhostGameBot::Want() {
  const GameManager* gm = GameManager::instance.get();
  const Player* girl = gm ? gm->current_player.get() : nullptr;
  const Picture* seen = Seen();
  if (!girl || !seen) return {};
  const double now = engine::Time::time();
  if (now - grid_at_ > 1.0) BuildGrid();
  if (decided_at_ < 0 || now - decided_at_ >= limits_.decide_every) {
    decided_at_ = now;
    goal_ = Decide(*seen);
    want_ = Steer(FeetOf(*girl), goal_);
  }
  return want_;
}

Vector2 GhostGameBot::Towards(Vector2 goal) {
  const GameManager* gm = GameManager::instance.get();
  const Player* girl = gm ? gm->current_player.get() : nullptr;
  if (!girl) return {};
  if (engine::Time::time() - grid_at_ > 1.0) BuildGrid();
  return Steer(FeetOf(*girl), goal);
}

Vector2 GhostGameBot::Decide(const Picture& p) const {
  const Player* girl = GM().current_player.get();
  const Vector2 feet = FeetOf(*girl);
  const Vector2 body = girl->transform().position().xy();
  const Vector2 stump = p.light_on ? p.light : Vector2{0, 0.55f};
  // The grey ghost that will take an apple first, and the first point of its way she can be at in time.
  float best_time = std::numeric_limits<float>::max();
  bool chasing = false;
  Vector2 best_goal{};
  for (const Ghost& g : p.ghosts) {
    if (!g.grey || g.going_home) continue;
    const Vector2 to = g.stump;
    const float d = Vector2::Distance(g.at, to);
    if (d <= kArrived) continue;
    // It covers a fixed share of what is left each second: distance d e^(-k t).
    const float k = 0.9f;
    const float arrive = std::log(d / kArrived) / k;
    if (arrive >= best_time) continue;
    for (float t = static_cast<float>(limits_.reaction); t <= arrive; t += 0.05f) {
      const Vector2 where = to + (g.at - to) * std::exp(-k * t);
      const float walk = std::max(0.0f, Vector2::Distance(where, body) - kReach) / limits_.walk_speed;
      if (walk + static_cast<float>(limits_.reaction) <= t) {
        best_time = arrive;
        best_goal = where + Vector2{0, -kFeetBelow};  // her feet, so that her body is on it
        chasing = true;
        break;
      }
    }
  }
  if (chasing) return best_goal;
  // Nothing grey to catch: wait near the lit stump, on the side the white ghosts do not come from or go to.
  float best_score = -1;
  Vector2 wait = feet;
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 8;
    const Vector2 dir{std::cos(a), std::sin(a)};
    const Vector2 spot = stump + dir * 1.25f + Vector2{0, -kFeetBelow};
    int cx = static_cast<int>(std::floor((spot.x - kMinX) / kCell)), cy = static_cast<int>(std::floor((spot.y - kMinY) / kCell));
    if (Blocked(cx, cy)) continue;
    float score = 4;  // the widest gap, in radians, to the way of any white ghost about
    for (const Ghost& g : p.ghosts) {
      if (g.grey) continue;
      const Vector2 way = g.at - stump;
      const float len = std::sqrt(way.x * way.x + way.y * way.y);
      if (len < 1e-3f) continue;
      const float cosang = std::clamp((way.x * dir.x + way.y * dir.y) / len, -1.0f, 1.0f);
      score = std::min(score, std::acos(cosang));
    }
    // Of equally good spots, the nearest.
    score -= 0.05f * Vector2::Distance(spot, feet);
    if (score > best_score) {
      best_score = score;
      wait = spot;
    }
  }
  return wait;
}

void GhostGameBot::BuildGrid() {
  grid_at_ = engine::Time::time();
  blocked_.assign(static_cast<size_t>(kCols * kRows), 0);
  const Player* girl = GM().current_player.get();
  std::vector<engine::Bounds2D> walls;
  for (const auto& go : engine::World::Get().allObjects()) {
    if (!go->activeInHierarchy()) continue;
    const engine::Collider2D* c = go->GetComponent<engine::Collider2D>();
    if (!c || !c->isInWorld()) continue;
    const bool pit = go->GetComponent<AttackTrigger>() != nullptr;
    if (c->is_trigger && !pit) continue;
    if (girl && (go.get() == girl->gameObject() || go->transform().parent() == &girl->transform())) continue;
    engine::Bounds2D b = c->bounds();
    const float grow = kFeetRadius + (pit ? 0.35f : 0.03f);
    b.min = b.min - Vector2{grow, grow};
    b.max = b.max + Vector2{grow, grow};
    walls.push_back(b);
  }
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) {
      const Vector2 p{kMinX + (static_cast<float>(x) + 0.5f) * kCell, kMinY + (static_cast<float>(y) + 0.5f) * kCell};
      for (const engine::Bounds2D& b : walls)
        if (b.Contains(p)) {
          blocked_[static_cast<size_t>(y * kCols + x)] = 1;
          break;
        }
    }
}

bool GhostGameBot::Blocked(int cx, int cy) const {
  if (cx < 0 || cy < 0 || cx >= kCols || cy >= kRows) return true;
  return blocked_[static_cast<size_t>(cy * kCols + cx)] != 0;
}

Vector2 GhostGameBot::Steer(Vector2 feet, Vector2 goal) {
  const auto cell = [](Vector2 p, int& cx, int& cy) {
    cx = static_cast<int>(std::floor((p.x - kMinX) / kCell));
    cy = static_cast<int>(std::floor((p.y - kMinY) / kCell));
  };
  int sx, sy, gx, gy;
  cell(feet, sx, sy);
  cell(goal, gx, gy);
  if (Vector2::Distance(feet, goal) < 0.08f) return {};
  // The goal may be inside something (a ghost over a stump): the nearest free cell to it will do.
  if (Blocked(gx, gy)) {
    int best = -1;
    for (int r = 1; r < 12 && best < 0; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (best < 0 && !Blocked(gx + dx, gy + dy)) {
            gx += dx;
            gy += dy;
            best = 0;
          }
  }
  // Breadth first from the goal, so each cell knows its next step towards it.
  std::vector<int> dist(static_cast<size_t>(kCols * kRows), -1);
  std::queue<int> open;
  const auto at = [](int x, int y) { return static_cast<size_t>(y * kCols + x); };
  if (Blocked(gx, gy)) return {};
  dist[at(gx, gy)] = 0;
  open.push(static_cast<int>(at(gx, gy)));
  const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  while (!open.empty()) {
    const int c = open.front();
    open.pop();
    if (c == static_cast<int>(at(sx, sy))) break;
    const int x = c % kCols, y = c / kCols;
    for (const auto& s : steps) {
      const int nx = x + s[0], ny = y + s[1];
      if (Blocked(nx, ny) || dist[at(nx, ny)] >= 0) continue;
      if (s[0] != 0 && s[1] != 0 && (Blocked(x + s[0], y) || Blocked(x, y + s[1]))) continue;
      dist[at(nx, ny)] = dist[static_cast<size_t>(c)] + 1;
      open.push(static_cast<int>(at(nx, ny)));
    }
  }
  if (Blocked(sx, sy) || dist[at(sx, sy)] < 0) {
    const Vector2 d = goal - feet;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 0 ? d * (1.0f / len) : Vector2{};
  }
  // Follow the falling distance a few cells ahead, and head for the point there.
  int x = sx, y = sy;
  for (int n = 0; n < 6 && dist[at(x, y)] > 0; ++n) {
    int bx = x, by = y;
    for (const auto& s : steps) {
      const int nx = x + s[0], ny = y + s[1];
      if (Blocked(nx, ny) || dist[at(nx, ny)] < 0) continue;
      if (dist[at(nx, ny)] < dist[at(bx, by)]) {
        bx = nx;
        by = ny;
      }
    }
    if (bx == x && by == y) break;
    x = bx;
    y = by;
  }
  const Vector2 next = dist[at(x, y)] == 0 ? goal
                                             : Vector2{kMinX + (static_cast<float>(x) + 0.5f) * kCell,
                                                       kMinY + (static_cast<float>(y) + 0.5f) * kCell};
  const Vector2 d = next - feet;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-4f) return {};
  // Full tilt while far, easing off over the last steps so she does not overshoot.
  const float remaining = Vector2::Distance(feet, goal);
  return d * (std::min(1.0f, std::max(0.35f, remaining * 3.0f)) / len);
}

}  // namespace game::playthrough
