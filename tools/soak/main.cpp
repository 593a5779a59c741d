// porcelain-soak: every room of the house played headless for minutes of game time at 60 frames a second
// with random input through the input layer (the stick held this way and that, the buttons pressed now and
// then), counting over time what the world holds: objects, the active ones, routines, the room's pooled
// copies in use and the process's memory. Nothing may grow without bound, nothing may crash (run it from the
// sanitizer build), and every death must lead back to play. Not part of the test run: ten minutes of every
// room takes a while; run rooms side by side with --room.
//
//   porcelain-soak [--room N]... [--minutes M] [--seed S] [--sample-seconds T] [--trace FILE]
//
// Each sample holds the largest count of its stretch of frames, so a burst between two samples is seen. A
// count whose largest value in the last minute stands above that of the first minute by more than a small
// margin is a growth: a leak keeps climbing, a room's own life comes and goes. --trace writes every sample
// (room, time, the counts) as CSV. Memory is shown, not judged: under AddressSanitizer it climbs with the
// store of freed blocks the sanitizer keeps to catch late uses (ASAN_OPTIONS=quarantine_size_mb=0 shows the
// game's own).
//
// She stays in the room she soaks: a way out (a passage, the menu from the pause panel or the death screen)
// brings her back in from the side she came, and that counts as a leave. Exit 1 when a room grows, hangs in
// a death or freezes.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/areas/AreaData.h"
#include "game/core/GameManager.h"
#include "game/core/save/SaveSystem.h"
#include "game/player/Player.h"
#include "game/ui/UI_Level.h"

namespace {

using engine::Harness;
using engine::World;

constexpr double kFrame = engine::FrameLengths::k60;
// A death must give way to play again within this much game time of random pressing.
constexpr double kDeathGiveUp = 60.0;

struct Options {
  std::vector<int> rooms;
  double minutes = 10;
  unsigned seed = 1;
  double sample_seconds = 10;
  std::string trace;
};

struct Sample {
  double t;
  long objects, active, templates, routines, pooled, pooled_active, rss_kb;
};

struct Result {
  int index = 0;
  std::string name;
  std::vector<Sample> samples;
  int deaths = 0, recovered = 0, to_menu = 0, given_up = 0, leaves = 0;
  std::vector<std::string> faults;
};

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

int ActiveScene() { return engine::SceneManager::GetActiveScene().build_index; }

game::AreaData* Area() { return World::Get().FindObjectOfType<game::AreaData>(); }

Sample Count(double t) {
  Sample s{t, 0, 0, 0, 0, 0, 0, 0};
  for (const auto& go : World::Get().allObjects()) {
    // A prefab's template is read once, the first time a room names it, and kept: bounded by data/prefabs/.
    if (go->IsPrefabTemplate()) {
      ++s.templates;
      continue;
    }
    ++s.objects;
    s.active += go->activeInHierarchy() ? 1 : 0;
  }
  s.routines = static_cast<long>(engine::RoutineScheduler::LiveCount());
  if (const game::AreaData* area = Area())
    for (const auto& [index, ring] : area->pool_dictionary)
      for (const auto& copy : ring) {
        ++s.pooled;
        if (copy && copy->activeInHierarchy()) ++s.pooled_active;
      }
  return s;
}

// The sample keeps the largest of every count over its stretch of frames; memory and the pool's size as
// they stand at its end.
void Peak(Sample& into, const Sample& now) {
  into.objects = std::max(into.objects, now.objects);
  into.active = std::max(into.active, now.active);
  into.templates = std::max(into.templates, now.templates);
  into.routines = std::max(into.routines, now.routines);
  into.pooled_active = std::max(into.pooled_active, now.pooled_active);
  into.pooled = now.pooled;
}

bool Alive() {
  const game::GameManager* gm = game::GameManager::instance.get();
  const game::Player* girl = gm ? gm->current_player.get() : nullptr;
  const game::UI_Level* ui = game::UI_Level::Current();
  const bool dying = ui && ui->die_screen && ui->die_screen->activeSelf();
  return girl && girl->gameObject()->activeInHierarchy() && !dying;
}

// The side a player comes in from: the first with a spawn point; a room without one, as on a new game.
game::InstanceDirPlayerPos EntrySide() {
  const game::AreaData* a = Area();
  if (!a) return game::InstanceDirPlayerPos::neutral;
  if (a->down) return game::InstanceDirPlayerPos::down;
  if (a->left) return game::InstanceDirPlayerPos::left;
  if (a->right) return game::InstanceDirPlayerPos::right;
  if (a->up) return game::InstanceDirPlayerPos::up;
  return game::InstanceDirPlayerPos::neutral;
}

// The random player: the stick held in one of nine directions (or half-way) for a while, the action button
// pressed often, the other buttons now and then.
class RandomHands {
 public:
  explicit RandomHands(unsigned seed) : rng_(seed) {}
  void Frame() {
    if (--hold_frames_ <= 0) {
      static constexpr float kTilt[] = {-1, -1, -0.5f, 0, 0, 0, 0.5f, 1, 1};
      std::uniform_int_distribution<int> pick(0, 8), frames(10, 90);
      Harness::SetAxis("Horizontal", kTilt[pick(rng_)]);
      Harness::SetAxis("Vertical", kTilt[pick(rng_)]);
      hold_frames_ = frames(rng_);
    }
    struct Button {
      const char* name;
      double per_second;
    };
    static constexpr Button kButtons[] = {{"AButton", 1.5}, {"XButton", 0.08}, {"YButton", 0.05},
                                          {"R1", 0.05},     {"L1", 0.05},      {"StartButton", 0.03}};
    std::uniform_real_distribution<double> roll(0, 1);
    for (const Button& b : kButtons)
      if (roll(rng_) < b.per_second * kFrame) Harness::PressButton(b.name);
  }

 private:
  std::mt19937 rng_;
  int hold_frames_ = 0;
};

void Boot(int index) {
  engine::HarnessOptions options;
  options.frame_seconds = kFrame;
  options.seed = static_cast<uint64_t>(index);
  Harness::Boot(options);
  game::SaveSystem::SetFolder(engine::Paths::PersistentDataPath());
  game::SaveSystem::SetSyncToDisk(false);
  game::GameManager::instance = nullptr;
}

bool Enter(int index, game::InstanceDirPlayerPos side) {
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm) return false;
  gm->instance_pos = side;
  gm->paused = false;
  return Harness::LoadBuildIndex(index);
}

Result Soak(const engine::SceneEntry& scene, const Options& o) {
  Result r;
  r.index = scene.build_index;
  r.name = scene.name;
  Boot(scene.build_index);
  if (!Harness::LoadBuildIndex(0) || !game::GameManager::instance) {
    r.faults.push_back("the start scene did not load");
    return r;
  }
  game::GameManager& gm = *game::GameManager::instance.get();
  gm.StopAllRoutines();  // no menu: straight into the room
  gm.plataforma = game::platform::windows;
  if (!Enter(scene.build_index, game::InstanceDirPlayerPos::neutral) || !Area()) return r;  // not a room
  const game::InstanceDirPlayerPos side = EntrySide();
  Enter(scene.build_index, side);

  RandomHands hands(o.seed * 7919u + static_cast<unsigned>(scene.build_index));
  const double length = o.minutes * 60;
  double t = 0, next_sample = o.sample_seconds, died_at = -1;
  Sample stretch{};
  // A death in the last moments is played on until she is back, so that every death is followed.
  while (t < length || died_at >= 0) {
    hands.Frame();
    Harness::StepFrames(1);
    t += kFrame;
    if (ActiveScene() != scene.build_index) {
      ++r.leaves;
      if (died_at >= 0) ++r.to_menu;  // the death screen's other way back: the menu, then the room again
      died_at = -1;
      Harness::ReleaseAll();
      Enter(scene.build_index, side);
      if (engine::Time::timeScale() != 1.0f) {
        r.faults.push_back("time stands still (scale " + std::to_string(engine::Time::timeScale()) +
                           ") after she came back in at " + std::to_string(static_cast<int>(t)) + " s");
        break;
      }
    } else {
      // Counted in her room only: a frame she stood in another holds that room, not a leak of this one.
      Peak(stretch, Count(t));
      const bool alive = Alive();
      if (!alive && died_at < 0) {
        ++r.deaths;
        died_at = t;
      } else if (alive && died_at >= 0) {
        ++r.recovered;
        died_at = -1;
      } else if (!alive && t - died_at > kDeathGiveUp) {
        r.faults.push_back("a death at " + std::to_string(static_cast<int>(died_at)) +
                           " s did not lead back to play");
        ++r.given_up;
        Enter(scene.build_index, side);
        died_at = -1;
      }
    }
    if (t >= next_sample - kFrame / 2 && t < length + kFrame / 2) {
      stretch.t = t;
      stretch.rss_kb = RssKb();
      r.samples.push_back(stretch);
      stretch = Sample{};
      next_sample += o.sample_seconds;
    }
  }
  Harness::ReleaseAll();
  Harness::Shutdown();
  return r;
}

struct Window {
  long low = 0, high = 0;  // the lowest and the highest sample of the stretch
};

// The first and the last minute of the run (a third each when it is shorter than three minutes).
std::pair<Window, Window> FirstAndLast(const Result& r, long Sample::*field) {
  const double w = std::min(60.0, r.samples.back().t / 3), end = r.samples.back().t;
  Window first{LONG_MAX, 0}, last{LONG_MAX, 0};
  for (const Sample& s : r.samples) {
    for (auto [in, into] : {std::pair{s.t <= w + 1e-6, &first}, std::pair{s.t >= end - w - 1e-6, &last}})
      if (in) into->low = std::min(into->low, s.*field), into->high = std::max(into->high, s.*field);
  }
  return {first, last};
}

// Growth: a leak lifts a count's floor with its ceiling, and keeps climbing; a room's own life (a wave of
// ghosts, a puzzle's pieces brought out) lifts the ceiling for a while and falls back. So a count grew when
// both the lowest and the highest sample of the last minute stand above those of the first by more than
// the slack (or a tenth).
std::string Growth(const Result& r, long Sample::*field, const char* what, long slack) {
  if (r.samples.size() < 3) return {};
  const auto [first, last] = FirstAndLast(r, field);
  const auto above = [slack](long then, long now) { return now > then + std::max(slack, then / 10); };
  if (!above(first.low, last.low) || !above(first.high, last.high)) return {};
  return std::string(what) + " grew from " + std::to_string(first.low) + "-" + std::to_string(first.high) +
         " in the first minute to " + std::to_string(last.low) + "-" + std::to_string(last.high) + " in the last";
}

// "first minute low-high > last minute low-high"
std::string Trend(const Result& r, long Sample::*field) {
  const auto [first, last] = FirstAndLast(r, field);
  const auto span = [](Window w) {
    return w.low == w.high ? std::to_string(w.low) : std::to_string(w.low) + "-" + std::to_string(w.high);
  };
  return span(first) + ">" + span(last);
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--room" && has_value) o.rooms.push_back(std::atoi(argv[++i]));
    else if (a == "--minutes" && has_value) o.minutes = std::atof(argv[++i]);
    else if (a == "--seed" && has_value) o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--sample-seconds" && has_value) o.sample_seconds = std::atof(argv[++i]);
    else if (a == "--trace" && has_value) o.trace = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: porcelain-soak [--room N]... [--minutes M] [--seed S] [--sample-seconds T] [--trace FILE]\n");
      return false;
    }
  }
  return o.minutes > 0 && o.sample_seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return 2;
  engine::Log::SetQuiet(true);
  Boot(0);
  const std::vector<engine::SceneEntry> build = World::Get().buildList();
  Harness::Shutdown();
  std::FILE* trace = o.trace.empty() ? nullptr : std::fopen(o.trace.c_str(), "w");
  if (!o.trace.empty() && !trace) {
    std::fprintf(stderr, "porcelain-soak: cannot write %s\n", o.trace.c_str());
    return 2;
  }
  if (trace) std::fprintf(trace, "room,seconds,objects,active,templates,routines,pooled,pooled_active,rss_kb\n");
  bool failed = false;
  // Each count as "first minute > last minute", each the lowest-highest of its samples; the pool's size after
  // the slash. Deaths: how many, then how she came back (by "Try again" + through the menu; one that did not
  // is a fault). Templates (the prefabs read so far, a cache bounded by data/prefabs/)
  // and memory: at the start and at the end.
  std::printf("%-4s %-26s %4s %-16s %-16s %-8s %-12s %-12s %6s %-7s %-8s %s\n", "room", "name", "min", "objects",
              "active", "routines", "pooled use", "deaths", "leaves", "tmpl", "rss MB", "verdict");
  for (const engine::SceneEntry& e : build) {
    if (e.build_index < 2) continue;
    if (!o.rooms.empty() && std::find(o.rooms.begin(), o.rooms.end(), e.build_index) == o.rooms.end()) continue;
    Result r = Soak(e, o);
    if (r.samples.empty() && r.faults.empty()) continue;  // not a room
    if (r.samples.empty()) {
      std::printf("%-4d %-26s FAULT\n", r.index, r.name.c_str());
      for (const std::string& f : r.faults) std::printf("     fault: %s\n", f.c_str());
      failed = true;
      continue;
    }
    for (auto [field, what, slack] : {std::tuple{&Sample::objects, "objects", 8L},
                                      std::tuple{&Sample::active, "active objects", 8L},
                                      std::tuple{&Sample::routines, "routines", 4L},
                                      std::tuple{&Sample::pooled, "pooled copies", 0L},
                                      std::tuple{&Sample::pooled_active, "pooled copies in use", 2L}})
      if (std::string g = Growth(r, field, what, slack); !g.empty()) r.faults.push_back(g);
    const std::string deaths =
        std::to_string(r.deaths) + " (" + std::to_string(r.recovered) + "+" + std::to_string(r.to_menu) + ")";
    const std::string rss = std::to_string(r.samples.front().rss_kb / 1024) + "-" +
                            std::to_string(r.samples.back().rss_kb / 1024);
    const std::string pooled = Trend(r, &Sample::pooled_active) + "/" + std::to_string(r.samples.back().pooled);
    const std::string templates =
        std::to_string(r.samples.front().templates) + "-" + std::to_string(r.samples.back().templates);
    std::printf("%-4d %-26.26s %4.1f %-16s %-16s %-8s %-12s %-12s %6d %-7s %-8s %s\n", r.index, r.name.c_str(),
                r.samples.back().t / 60, Trend(r, &Sample::objects).c_str(), Trend(r, &Sample::active).c_str(),
                Trend(r, &Sample::routines).c_str(), pooled.c_str(), deaths.c_str(), r.leaves, templates.c_str(),
                rss.c_str(), r.faults.empty() ? "bounded" : "FAULT");
    for (const std::string& f : r.faults) std::printf("     fault: %s\n", f.c_str());
    std::fflush(stdout);
    if (trace)
      for (const Sample& s : r.samples)
        std::fprintf(trace, "%d,%.0f,%ld,%ld,%ld,%ld,%ld,%ld,%ld\n", r.index, s.t, s.objects, s.active,
                     s.templates, s.routines, s.pooled, s.pooled_active, s.rss_kb);
    failed = failed || !r.faults.empty();
  }
  if (trace) std::fclose(trace);
  return failed ? 1 : 0;
}
