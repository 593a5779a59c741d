// Playing the map of the house through in the mind, as a player would: do everything that can be done where
// she has been, then take one way that has opened, starting from the room she came to last; until nothing
// opens any more. The steps taken are the order of play; whatever is left undone is reported.
#include <algorithm>
#include <map>
#include <set>

#include "game/core/Progress.h"
#include "game/core/SO_Item.h"
#include "game/lint/GameLint.h"
#include "game/lint/House.h"

namespace game {
namespace {

const char* SideName(InstanceDirPlayerPos d) {
  switch (d) {
    case InstanceDirPlayerPos::up: return "up";
    case InstanceDirPlayerPos::down: return "down";
    case InstanceDirPlayerPos::left: return "left";
    case InstanceDirPlayerPos::right: return "right";
    default: return "neutral";
  }
}

// An index the catalogue does not know still gives a readable name, just without the key.
std::string ItemName(int index) {
  const std::vector<const SO_Item*>& all = ItemCatalogue::All();
  for (const SO_Item* it : all)
    if (it && it->index == index) return "item " + std::to_string(index) + " '" + it->key + "'";
  return "item " + std::to_string(index);
}

std::string FlagList(const std::vector<int>& flags) {
  std::string out;
  for (int f : flags) out += (out.empty() ? "" : " or ") + NameOf("flag", f);
  return out.empty() ? "something nothing gives" : out;
}

// Takes its own copy of the map, because Resolve rewrites needs and adds exits. A Solver is good
// for one Run: the flags and scenes reached are never reset, and the report is moved out at the
// end.
class Solver {
 public:
  explicit Solver(HouseMap house) : house_(std::move(house)) {}

  HouseReport Run() {
    // Must come before the first step of play: until the items are turned into flags, a need for
    // an item has an empty any_of and could not be met.
    Resolve();
    if (!Scene(0)) {
      report_.errors.push_back("build.json: there is no start scene (build index 0), so nothing can be reached");
      return std::move(report_);
    }
    Reach(0, "the start scene");
    Play();
    if (!house_.gaps.empty()) {
      std::string missing;
      for (int g : house_.gaps) missing += (missing.empty() ? "" : ", ") + std::to_string(g);
      const bool one = house_.gaps.size() == 1;
      report_.notes.push_back("house: scene" + std::string(one ? " " : "s ") + missing + (one ? " is" : " are") +
                              " not in the scene list yet: the ways into " + (one ? "it" : "them") +
                              " stay closed, and what lies beyond " + (one ? "it" : "them") +
                              " is checked as if she came in from there");
      // All scenes left over are noted and entered before play goes on. A room that opens only
      // from another of them is therefore still named as not reached, which is how the first play
      // found it.
      bool seeded = false;
      for (const HouseScene& s : house_.scenes) {
        if (reached_.count(s.index)) continue;
        report_.notes.push_back("house: " + Title(s) + " is reached by no open way while the house has gaps");
        Reach(s.index, "as if from a room not built yet");
        seeded = true;
      }
      if (seeded) Play();
    }
    // From here on nothing more is reached or done, so the checks see the final state. With gaps
    // in the house every scene has been entered by now, and "cannot be reached" can only come up
    // when it has none.
    ReportLeftOver();
    CheckPassages();
    CheckLocks();
    for (const HouseScene& s : house_.scenes)
      for (const std::string& h : s.hidden_unknown)
        report_.notes.push_back(s.file + ": '" + h +
                                "' is hidden in the data and the check knows nothing that shows it: taken as shown "
                                "once she is in the room");
    for (const Step& st : steps_) {
      std::string line = st.head;
      if (!st.flags.empty()) line += ": ";
      for (size_t i = 0; i < st.flags.size(); ++i) line += (i ? ", " : "") + st.flags[i];
      report_.order.push_back(line);
    }
    return std::move(report_);
  }

 private:
  // One line of the order of play. The scene number tells DoEverything whether a new flag belongs
  // on the last line or needs a new one.
  struct Step {
    int scene;
    std::string head;
    std::vector<std::string> flags;
  };

  // Null for a scene that is not in the map, which is how a way into a gap is recognised. The
  // pointer stays good because no scene is added or removed after the Solver is made.
  const HouseScene* Scene(int index) const {
    for (const HouseScene& s : house_.scenes)
      if (s.index == index) return &s;
    return nullptr;
  }
  static std::string Title(const HouseScene& s) { return std::to_string(s.index) + " " + s.name; }
  bool Whole() const { return house_.gaps.empty(); }

  // Items to hold become the flags of their pick-ups; one carried in the hands inside its own room needs
  // nothing. The start-up and the menu's New game lead on by code, not by data.
  void Resolve() {
    // Gathered over the whole house first, since an item may be needed in one room and lie in
    // another. Item 7 picked up in two scenes that set flags 21 and 34 makes a need of any_of {21,
    // 34}.
    std::map<int, std::vector<int>> item_flags;
    std::set<int> in_hands;
    for (const HouseScene& s : house_.scenes) {
      for (const auto& [item, flag] : s.pickups) item_flags[item].push_back(flag);
      in_hands.insert(s.hand_items.begin(), s.hand_items.end());
    }
    auto resolve = [&](std::vector<HouseNeed>& needs) {
      std::vector<HouseNeed> out;
      for (HouseNeed n : needs) {
        if (n.item == -1) {
          out.push_back(std::move(n));
          continue;
        }
        // Dropped only when the item has no pick-up at all; if it has one, the pick-up's flag is
        // asked for.
        if (n.item >= 0 && in_hands.count(n.item) && !item_flags.count(n.item)) continue;
        n.why = n.item >= 0 ? n.why + " (" + ItemName(n.item) + ")" : n.why + " (an item the catalogue lacks)";
        // An item that nobody gives keeps its empty any_of, so the need stays in the list and can
        // never be met.
        if (n.item >= 0 && item_flags.count(n.item)) n.any_of = item_flags[n.item];
        out.push_back(std::move(n));
      }
      needs = std::move(out);
    };
    for (HouseScene& s : house_.scenes) {
      for (HouseDeed& d : s.deeds) resolve(d.needs);
      for (HouseExit& e : s.exits) resolve(e.needs);
      // Counts every deed, also those never reached. It serves the wording of the reports only and
      // opens nothing.
      for (const HouseDeed& d : s.deeds) set_anywhere_.insert(d.sets.begin(), d.sets.end());
      if (s.index == 0) s.exits.push_back({"the start-up, a second after the game opens", 1, false, {}, {}});
      if (s.index == 1) s.exits.push_back({"New game", 2, false, {}, {}});
    }
  }

  // An empty any_of is not met, whereas an empty list of needs, in the overload below, is. Having
  // no conditions means free; having a condition without a flag means never.
  bool Met(const HouseNeed& n) const {
    for (int f : n.any_of)
      if (flags_.count(f)) return true;
    return false;
  }
  bool Met(const std::vector<HouseNeed>& needs) const {
    return std::all_of(needs.begin(), needs.end(), [&](const HouseNeed& n) { return Met(n); });
  }

  // Enters a scene once; one already reached or not in the map is ignored. As Reach always adds a
  // step, steps_ is not empty by the time DoEverything looks at its last line.
  void Reach(int index, const std::string& via) {
    const HouseScene* s = Scene(index);
    if (!s || reached_.count(index)) return;
    reached_.insert(index);
    order_.push_back(index);
    steps_.push_back({index, Title(*s) + ", " + via, {}});
  }

  // Comes to an end because each way taken adds a scene not reached before, and there are only so
  // many.
  void Play() {
    while (true) {
      DoEverything();
      if (!TakeOneWay()) return;
    }
  }

  // Sweeps the reached scenes until a sweep sets no new flag. If a deed in scene 3 needs flag 9
  // and scene 5 sets it, the first sweep passes 3 by and sets 9, and the second comes back for 3.
  // Flags are never cleared, so a deed once possible stays possible.
  void DoEverything() {
    for (bool any = true; any;) {
      any = false;
      for (int index : order_) {
        const HouseScene& s = *Scene(index);
        for (size_t i = 0; i < s.deeds.size(); ++i) {
          if (done_.count({index, i}) || !Met(s.deeds[i].needs)) continue;
          // Marked done even if its flags were all set before, so that it is not reported as left
          // over.
          done_.insert({index, i});
          for (int f : s.deeds[i].sets) {
            if (!flags_.insert(f).second) continue;
            any = true;
            if (steps_.back().scene != index) steps_.push_back({index, "back in " + Title(s), {}});
            steps_.back().flags.push_back(NameOf("flag", f));
          }
        }
      }
    }
  }

  bool TakeOneWay() {
    // The newest room is tried first, so the order of play reads like a walk onwards and not like
    // jumps back to the start.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
      const HouseScene& s = *Scene(*it);
      for (const HouseExit& e : s.exits) {
        if (reached_.count(e.to) || !Scene(e.to) || !Met(e.needs)) continue;
        Reach(e.to, "from " + std::to_string(s.index) + " by " + e.object);
        // Must leave at once: Reach has added to order_, and the iterators of this loop may no
        // longer be valid.
        return true;
      }
    }
    return false;
  }

  // What a deed or a way that never happened waits for: an error when the house is whole; a note while rooms
  // are missing, since a missing room may be what sets it (the holder in the Wax Corridor waits for the soul
  // the Night Ward gives).
  void LeftOver(const HouseScene& s, const std::string& object, const std::string& what,
                const std::vector<HouseNeed>& needs) {
    // One line for each need still unmet; those already met are left out, so the report points at
    // what really holds the thing up.
    for (const HouseNeed& n : needs) {
      if (Met(n)) continue;
      const bool set_somewhere =
          std::any_of(n.any_of.begin(), n.any_of.end(), [&](int f) { return set_anywhere_.count(f) > 0; });
      std::string line = s.file + ": " + object + ": " + what + ": it needs " + n.why + ", " + FlagList(n.any_of);
      // Tells a blocked chain from a missing link: either some deed would set the flag but was not
      // done in time, or no deed sets it. With no flags at all, FlagList has already said so.
      line += set_somewhere ? ", which is never set before it" : n.any_of.empty() ? "" : ", which nothing in the house sets";
      if (Whole()) report_.errors.push_back(line);
      else report_.notes.push_back(line + (set_somewhere ? "" : " yet") + " (the house has gaps)");
    }
  }

  void ReportLeftOver() {
    for (const HouseScene& s : house_.scenes) {
      if (!reached_.count(s.index)) {
        std::string ways;
        for (const HouseScene& from : house_.scenes)
          for (const HouseExit& e : from.exits)
            if (e.to == s.index) ways += (ways.empty() ? " (" : ", ") + from.file + ": " + e.object;
        report_.errors.push_back("build.json: " + Title(s) + " (" + s.file + ") cannot be reached: " +
                                 (ways.empty() ? "no way leads there" : "every way there stays closed" + ways + ")"));
        // The deeds of an unreached room are not listed one by one; they would all go back to this
        // single cause.
        continue;
      }
      for (size_t i = 0; i < s.deeds.size(); ++i)
        if (!done_.count({s.index, i})) LeftOver(s, s.deeds[i].object, "never done", s.deeds[i].needs);
      // Also reports a way into a room that was reached by another door, because this one stays
      // shut for good.
      for (const HouseExit& e : s.exits)
        if (Scene(e.to) && !Met(e.needs)) LeftOver(s, e.object, "never opens", e.needs);
    }
  }

  // Every passage has a spawn point on the side it names, and each side of a room serves one neighbour.
  void CheckPassages() {
    // Target scene and side, with the scene and passage that claimed it first. If scenes 4 and 7
    // both lead to the left side of 9, the passage of 4 is stored and that of 7 is the error. Two
    // passages from the same scene may share a side.
    std::map<std::pair<int, int>, std::pair<int, std::string>> entered;
    for (const HouseScene& s : house_.scenes) {
      for (const HouseExit& e : s.exits) {
        if (!e.passage) continue;
        const HouseScene* to = Scene(e.to);
        if (!to) continue;  // not in the scene list: the data lint says so
        const std::string where = s.file + ": " + e.object + ": ";
        if (!to->room) {
          report_.errors.push_back(where + "leads to " + Title(*to) + ", which has no room set-up to place her");
          continue;
        }
        const int side = static_cast<int>(e.dir);
        if (side >= 1 && side <= 4 && to->spawn[side].empty())
          report_.errors.push_back(where + "leads to the " + SideName(e.dir) + " side of " + Title(*to) + " (" +
                                   to->file + "), which has no spawn point there (its AreaData's " + SideName(e.dir) +
                                   " is empty)");
        // A neutral passage names no side, so it claims none.
        if (side < 1 || side > 4) continue;
        auto [it, fresh] = entered.insert({{e.to, side}, {s.index, e.object}});
        if (!fresh && it->second.first != s.index)
          report_.errors.push_back(where + "leads to the " + SideName(e.dir) + " side of " + Title(*to) + ", which " +
                                   it->second.second + " of " + std::to_string(it->second.first) +
                                   " leads to already: each side of a room serves one neighbour");
      }
    }
  }

  // Every key opens a door of the house, and the key ring lists each key with its own door.
  void CheckLocks() {
    std::vector<std::pair<const HouseScene*, const HouseLock*>> doors;
    for (const HouseScene& s : house_.scenes)
      for (const HouseLock& d : s.doors) doors.push_back({&s, &d});
    // Takes the first door that wants this key; a second door with the same key flag is not
    // compared with the ring.
    auto door_of = [&](int key) -> const std::pair<const HouseScene*, const HouseLock*>* {
      for (const auto& d : doors)
        if (d.second->key_flag == key) return &d;
      return nullptr;
    };
    // While rooms are missing the door may stand in one of them, so this is only a note. A ring
    // that names the wrong door is always an error, since both have been read.
    auto missing = [&](const std::string& line) {
      if (Whole()) report_.errors.push_back(line);
      else report_.notes.push_back(line + " (the house has gaps)");
    };
    for (const HouseScene& s : house_.scenes)
      for (const HouseLock& k : s.keys)
        if (!door_of(k.key_flag))
          missing(s.file + ": " + k.object + ": its " + NameOf("flag", k.key_flag) + " opens no door of the house");
    std::set<std::pair<int, int>> said;
    for (const HouseScene& s : house_.scenes) {
      for (const HouseLock& r : s.rings) {
        // The same key ring may be in many scenes; a pair of key and door is checked once and
        // reported for the first scene that has it.
        if (!said.insert({r.key_flag, r.door_flag}).second) continue;
        const auto* d = door_of(r.key_flag);
        const std::string where = s.file + ": " + r.object + ": the key of " + NameOf("flag", r.key_flag);
        if (!d) missing(where + " opens no door of the house");
        else if (d->second->door_flag != r.door_flag)
          report_.errors.push_back(where + " is listed with " + NameOf("flag", r.door_flag) + ", but its door " +
                                   d->second->object + " (" + d->first->file + ") records " +
                                   NameOf("flag", d->second->door_flag));
      }
    }
  }

  HouseMap house_;
  HouseReport report_;
  std::set<int> flags_, reached_, set_anywhere_;
  std::vector<int> order_;  // scenes in the order reached
  std::set<std::pair<int, size_t>> done_;
  std::vector<Step> steps_;
};

}  // namespace

HouseReport SolveHouse(const HouseMap& house) { return Solver(house).Run(); }

// Reads through the staging scene and empties it, so it must not be called while something is
// being staged there. Faults of reading come first in the errors, as a scene that did not load may
// explain those that follow.
HouseReport CheckHouse() {
  std::vector<std::string> errors;
  HouseMap map = ReadHouse(engine::World::Get().buildList(), errors);
  HouseReport r = SolveHouse(map);
  r.errors.insert(r.errors.begin(), errors.begin(), errors.end());
  return r;
}

}  // namespace game
