// Reading the scene list as a map of the house. What each kind of thing does to the flags is the knowledge
// of its component's code, written down once here: what it sets, what it needs, what it shows (an object
// kept inactive in the data until a flag), and what it bars (a solid that stands in a way until a flag).
// Where a thing stands decides the rest: inside a hidden object it needs what shows that object, and in
// front of a barrier (a passage next to a door, a pick-up inside the glass cocoon) it needs what removes it.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/EventHook.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "game/areas/AreaData.h"
#include "game/areas/ChangeScene.h"
#include "game/areas/Door.h"
#include "game/areas/Key.h"
#include "game/core/Progress.h"
#include "game/core/SO_Item.h"
#include "game/lint/House.h"
#include "game/rooms/bears/Area4Puzzle.h"
#include "game/rooms/clock/Area12_Puzzle.h"
#include "game/rooms/dolls/Area7Events.h"
#include "game/rooms/graveyard/Area10_1Event.h"
#include "game/rooms/graveyard/RoxyBro.h"
#include "game/rooms/hospital/Area8Event.h"
#include "game/rooms/hospital/Area8Puzzle.h"
#include "game/rooms/hospital/Area8_Event2.h"
#include "game/rooms/hospital/SoulPlacer.h"
#include "game/rooms/lamps/Area2Puzzle.h"
#include "game/rooms/mill/Area6Event.h"
#include "game/rooms/paintings/Area5Event_2.h"
#include "game/rooms/paintings/Area5Event_3.h"
#include "game/rooms/paintings/Area5Puzzle.h"
#include "game/rooms/pickups/Area3Events.h"
#include "game/rooms/royal/Area11_Puzzle.h"
#include "game/rooms/royal/CrownPlacer.h"
#include "game/rooms/royal/King.h"
#include "game/rooms/royal/Queen.h"
#include "game/rooms/telephone/Telephone.h"
#include "game/rooms/workshop/Area15Events.h"
#include "game/ui/KeyRing.h"
#include "game/ui/TriggerTextActivator.h"
#include "game/ui/cinematic/CinematicActivator.h"
#include "game/ui/cinematic/CinematicUi.h"

namespace game {
namespace {

using engine::Bounds2D;
using engine::GameObject;

// How far in front of a barrier a passage may lie and still be barred by it: a door's solid stands a step
// before the doorway's trigger, the knives a step inside the gate.
constexpr float kBarsPassageWithin = 0.75f;

// Climbs the parents and puts each name in front, so a Lock under NorthDoor under Room reads
// "Room/NorthDoor/Lock". The reports name objects by this path; two siblings of one name come out
// alike.
std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  for (const engine::Transform* t = go->transform().parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

std::string Where(const GameObject* go, const char* type) { return "'" + PathOf(go) + "' " + type; }

HouseNeed Flag(int flag, std::string why) { return HouseNeed{{flag}, std::move(why), -1}; }
// A null item becomes -2, kept apart from the -1 that means no item at all. The solver passes a
// need of -1 through as it is, but keeps -2 as a need with no flags, which nothing can meet, so an
// empty reference shows up in the report.
HouseNeed Item(const SO_Item* item, std::string why) {
  return HouseNeed{{}, std::move(why), item ? item->index : -2};
}

// The margin is the widest gap allowed on each axis, and touching edges count as overlap. With a
// ending at x = 1.0 and a margin of 0.75, a box starting at 1.7 still overlaps (0.95 <= 1.0) and
// one starting at 1.8 does not (1.05).
bool Overlaps(const Bounds2D& a, const Bounds2D& b, float margin) {
  return a.min.x - margin <= b.max.x && b.min.x - margin <= a.max.x && a.min.y - margin <= b.max.y &&
         b.min.y - margin <= a.max.y;
}

Bounds2D Join(const Bounds2D& a, const Bounds2D& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)}, {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

/// The colliders of go and its children, joined; false when there is none.
bool ColliderBounds(GameObject* go, Bounds2D& out, bool solids_only) {
  std::vector<engine::Collider2D*> colliders;
  go->GetComponentsInChildren<engine::Collider2D>(colliders, true);
  // The first box replaces whatever out held and only later ones are joined to it, so a caller may
  // pass an unset box. With no collider found out stays untouched, and the result must be tested
  // before it is used.
  bool any = false;
  for (engine::Collider2D* c : colliders) {
    if (solids_only && c->is_trigger) continue;
    const Bounds2D b = c->bounds();
    out = any ? Join(out, b) : b;
    any = true;
  }
  return any;
}

/// Where a thing is: its own area (its collider, or its children's) or, with none, its point.
Bounds2D PlaceOf(GameObject* go) {
  Bounds2D b;
  // Its own collider wins even where children have larger ones. A thing with no collider anywhere
  // gets a box of no size at its position, which the overlap tests take like any other.
  if (engine::Collider2D* c = go->GetComponent<engine::Collider2D>()) return c->bounds();
  if (ColliderBounds(go, b, false)) return b;
  const engine::Vector2 p = go->transform().position().xy();
  return {p, p};
}

// Starts at go itself, so an object is within itself; NeedsOfPlace relies on this to keep a door
// from barring its own opening.
bool IsWithin(const GameObject* go, const GameObject* root) {
  for (const engine::Transform* t = &go->transform(); t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}

/// Every hook call configured in the scene, with the object whose component holds the hook.
struct BoundCall {
  // Both pointers lead into the staged scene, the call into its hook's own list. They hold only
  // until the scene is dropped, and the hooks must not change while a reader is at work.
  GameObject* owner;
  const engine::HookCall* call;
};

void CollectCalls(GameObject* go, std::vector<BoundCall>& out) {
  for (const auto& c : go->components()) {
    // Hooks are found through the registered field lists, so a component whose type is not
    // registered adds no calls.
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
    if (!type) continue;
    type->ForEachField([&](const engine::FieldInfo& f) {
      // The address of the ops table stands for the field's type: only a field with EventHook's
      // own table may be cast to EventHook below.
      if (f.ops != engine::OpsOf<engine::EventHook>()) return;
      const auto* hook = static_cast<const engine::EventHook*>(f.MemberOf(static_cast<const void*>(c.get())));
      for (const engine::HookCall& call : hook->calls) out.push_back({go, &call});
    });
  }
  for (engine::Transform* child : go->transform().children()) CollectCalls(child->gameObject(), out);
}

// Reads one staged scene into one HouseScene, then is thrown away. It first notes what the
// components do and only afterwards where they stand, because what hides or bars a thing may come
// later in the tree than the thing itself. What it hands over is strings and numbers, with no
// pointer into the scene.
class SceneReader {
 public:
  SceneReader(HouseScene& scene, std::vector<std::string>& errors) : scene_(scene), errors_(errors) {}

  // The order matters. Component asks Bound about hooks anywhere in the scene, so the calls of all
  // roots must be collected before the first visit; Place needs the finished reveals and barriers,
  // so it comes after the last one.
  void Read(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) CollectCalls(root, calls_);
    for (GameObject* root : roots) Visit(root);
    Place();
  }

 private:
  // A HouseDeed or HouseExit keeps only text about its object. This keeps the object itself until
  // Place has worked out what hides or bars it.
  struct Pending {
    GameObject* go;
    bool passage;
  };
  struct Barrier {
    GameObject* root;
    HouseNeed removed_by;
    Bounds2D box;
  };
  // What shows a hidden object: any one of these; `always` when the room shows it by itself.
  struct Reveal {
    bool always = false;
    HouseNeed need;
  };

  // True when some hook in the scene calls this method on c, either naming the component itself or
  // naming its object with no component given. Several kinds of component count as a deed only
  // when so bound, since an unbound method is never called from the data. Whether the hook's owner
  // is active plays no part.
  bool Bound(const engine::Component* c, const char* method) const {
    for (const BoundCall& b : calls_) {
      const engine::HookCall& call = *b.call;
      if (call.method != method) continue;
      if (call.target_component.get() == c) return true;
      if (call.target.get() == c->gameObject() && call.component.empty()) return true;
    }
    return false;
  }

  // Adds to scene_.deeds and pending_deeds_ together. Place pairs the two lists by index, so a
  // deed must never be pushed to one of them alone. The needs given here are those of the thing's
  // own code; those of its place are added later.
  void Deed(GameObject* go, const char* type, std::vector<int> sets, std::vector<HouseNeed> needs = {},
            bool at_passage = false) {
    scene_.deeds.push_back(HouseDeed{Where(go, type), std::move(sets), std::move(needs)});
    pending_deeds_.push_back({go, at_passage});
  }
  // Keeps exits and pending_exits_ in step in the same way. The needs stay empty here because
  // Place assigns them whole; anything put in now would be overwritten.
  void Exit(GameObject* go, const char* type, int to, bool passage, InstanceDirPlayerPos dir) {
    scene_.exits.push_back(HouseExit{Where(go, type), to, passage, dir, {}});
    pending_exits_.push_back({go, passage});
  }
  // Several components may show the same object, and then any one of their flags is enough: shown
  // once by flag 12 and once by flag 15, it ends with any_of {12, 15}. Repeated flags are dropped,
  // and the reason given first is the one reported. A null reference is ignored.
  void Shows(const GameObject* shown, HouseNeed need) {
    if (!shown) return;
    Reveal& r = reveals_[shown];
    for (int f : need.any_of)
      if (std::find(r.need.any_of.begin(), r.need.any_of.end(), f) == r.need.any_of.end()) r.need.any_of.push_back(f);
    if (r.need.why.empty()) r.need.why = need.why;
  }
  // This outweighs flags given by Shows, whichever comes first, because NeedsOfPlace looks at
  // `always` before it adds a need.
  void ShowsAlways(const GameObject* shown) {
    if (shown) reveals_[shown].always = true;
  }
  // For an ordinary barrier only the solid colliders make the box, so a door's wide trigger does
  // not stretch what it bars. A hazard counts its triggers as well. With no fitting collider the
  // box is one unit square about the object's point: at (3, 2) it runs from (2.5, 1.5) to (3.5,
  // 2.5).
  void Bars(GameObject* barrier, HouseNeed removed_by, bool hazard) {
    if (!barrier) return;
    Barrier b{barrier, std::move(removed_by), {}};
    if (!ColliderBounds(barrier, b.box, !hazard)) {
      const engine::Vector2 p = barrier->transform().position().xy();
      b.box = {{p.x - 0.5f, p.y - 0.5f}, {p.x + 0.5f, p.y + 0.5f}};
    }
    barriers_.push_back(std::move(b));
  }

  // Inactive objects are visited too, since what starts hidden may still hold a deed. Parents come
  // before children, and that order becomes the order of the deeds in the scene.
  void Visit(GameObject* go) {
    for (const auto& c : go->components()) Component(go, c.get());
    for (engine::Transform* child : go->transform().children()) Visit(child->gameObject());
  }

  // ---- what each kind of thing does
  void Component(GameObject* go, engine::Component* c) {
    // The first matching branch takes the component and the rest are skipped, so a class derived
    // from another one listed here would have to stand before its base. A component that matches
    // none adds nothing to the map.
    if (auto* a = dynamic_cast<AreaData*>(c)) {
      scene_.room = true;
      // The places 1 to 4 must agree with the values of InstanceDirPlayerPos, because the solver
      // looks up spawn[] by a passage's dir. Place 0 is neutral and has no spawn object, hence the
      // loop from 1.
      const engine::Ref<GameObject>* sides[5] = {nullptr, &a->up, &a->down, &a->left, &a->right};
      for (int s = 1; s < 5; ++s)
        if (GameObject* p = sides[s]->get()) scene_.spawn[s] = PathOf(p), spawns_[s] = p;
    } else if (auto* k = dynamic_cast<Key*>(c)) {
      Deed(go, "Key", {k->index_event});
      // Recorded twice on purpose: the deed lets the solver set the flag, and the lock entry lets
      // CheckLocks ask whether some door wants it.
      scene_.keys.push_back({Where(go, "Key"), k->index_event, -1});
    } else if (auto* d = dynamic_cast<Door*>(c)) {
      // A door links two flags. With key flag 3 and door flag 4, the deed needs 3 and sets 4, and
      // a passage close to the door needs 4. The solver therefore goes from key to door to next
      // room without knowing anything of doors.
      Deed(go, "Door", {d->index_event_door}, {Flag(d->index_event_key_needed, "its key")});
      Bars(go, Flag(d->index_event_door, "the door " + Where(go, "Door") + " open"), false);
      scene_.doors.push_back({Where(go, "Door"), d->index_event_key_needed, d->index_event_door});
    } else if (auto* p = dynamic_cast<ChangeScene*>(c)) {
      Exit(go, "ChangeScene", p->index, true, p->dir);
      // Marked as standing at a passage so that it is measured with the same margin as the exit.
      // Otherwise a closed door could bar the way while the flag set by walking through it was
      // already won.
      if (p->use_activator_flag) Deed(go, "ChangeScene", {p->event_index}, {}, true);
    } else if (auto* r = dynamic_cast<KeyRing*>(c)) {
      for (const KeyOfTheHouse& k : r->keys) scene_.rings.push_back({Where(go, "KeyRing"), k.index_event, k.index_event_door});
    } else if (auto* i = dynamic_cast<Area3Events*>(c)) {
      // Bound the other way it only shows its remark.
      if (Bound(c, "AddItem")) {
        Deed(go, "Area3Events", {i->event_index});
        if (i->it_) scene_.pickups.push_back({i->it_->index, i->event_index});
      }
    } else if (auto* ca = dynamic_cast<CinematicActivator*>(c)) {
      if (Bound(c, "ActiveEvent")) Deed(go, "CinematicActivator", {ca->index_event});
    } else if (auto* n = dynamic_cast<TriggerTextActivator*>(c)) {
      // Without only_one no deed is recorded, so its index never counts as a flag that something
      // sets.
      if (n->only_one) Deed(go, "TriggerTextActivator", {n->index});
    } else if (auto* cu = dynamic_cast<CinematicUi*>(c)) {
      if (Bound(c, "SetGoodEnding")) Deed(go, "CinematicUi", {Index(ProgressFlag::good_ending_reached)});
      if (Bound(c, "SetBadEnding")) Deed(go, "CinematicUi", {Index(ProgressFlag::bad_ending_reached)});
      // An exit by code rather than through a room's edge: it names no side, and CheckPassages
      // asks for no spawn point.
      if (cu->changeSceneAtEnd) Exit(go, "CinematicUi", cu->next_scene, false, InstanceDirPlayerPos::neutral);
    } else if (auto* lamps = dynamic_cast<Area2Puzzle*>(c)) {
      Deed(go, "Area2Puzzle", {Index(ProgressFlag::lamps_solved)});
      Bars(lamps->capsule.get(), Flag(Index(ProgressFlag::lamps_solved), "the lamps solved"), false);
    } else if (auto* clock = dynamic_cast<Area12_Puzzle*>(c)) {
      Deed(go, "Area12_Puzzle", {Index(ProgressFlag::clock_solved)});
      for (GameObject* shown : {clock->key.get(), clock->key_given.get(), clock->key_given_after.get()})
        Shows(shown, Flag(Index(ProgressFlag::clock_solved), "the clock solved"));
    } else if (auto* bears = dynamic_cast<Area4Puzzle*>(c)) {
      Deed(go, "Area4Puzzle", {Index(ProgressFlag::bear_puzzle_solved)});
      Shows(bears->key.get(), Flag(Index(ProgressFlag::bear_puzzle_solved), "the bears sorted"));
      Shows(bears->good_result.get(), Flag(Index(ProgressFlag::bear_puzzle_solved), "the bears sorted"));
      // Only the first of the initial objects is taken as shown by the room; an inactive one
      // further down the list would be noted as hidden unless something else shows it.
      if (!bears->init_objects.empty()) ShowsAlways(bears->init_objects.front().get());
    } else if (auto* hostess = dynamic_cast<Area7Events*>(c)) {
      std::vector<HouseNeed> needs;
      // One need per item, so all of them must be held. An empty slot in the list becomes a need
      // that cannot be met and is reported as such.
      for (const SO_Item* it : hostess->required_items) needs.push_back(Item(it, it ? it->key : "an item"));
      Deed(go, "Area7Events", {Index(ProgressFlag::dolls_accepted_alma)}, needs);
      Bars(hostess->wall_flower.get(), Flag(Index(ProgressFlag::dolls_accepted_alma), "the dolls' leave"), false);
    } else if (auto* mill = dynamic_cast<Area6Event*>(c)) {
      // Read as a hazard, so the knives bar the way even where their colliders are triggers.
      Bars(mill->KnifeGroup.get(), Flag(Index(ProgressFlag::king_gave_crown), "the King's crown given"), true);
    } else if (auto* king = dynamic_cast<King*>(c)) {
      if (Bound(c, "ActiveMedallon")) Deed(go, "King", {king->index_king_talk});
      // The crown waits for the flag even when no hook starts the scene that sets it. The deed is
      // then absent, and whatever lies with the crown is reported as never done.
      if (king->crown) Shows(king->crown->gameObject(), Flag(king->index_king_talk, "the King's scene"));
    } else if (auto* queen = dynamic_cast<Queen*>(c)) {
      if (Bound(c, "ActiveMedallon")) Deed(go, "Queen", {queen->index_queen_talk});
      if (queen->crown) Shows(queen->crown->gameObject(), Flag(queen->index_queen_talk, "the Queen's scene"));
    } else if (auto* thrones = dynamic_cast<Area11_Puzzle*>(c)) {
      Deed(go, "Area11_Puzzle", {Index(ProgressFlag::both_crowns_placed)},
           {Item(thrones->k_crown, "the King's crown"), Item(thrones->q_crown, "the Queen's crown")});
      for (GameObject* shown : {thrones->key.get(), thrones->king_crown.get(), thrones->queen_crown.get()})
        Shows(shown, Flag(Index(ProgressFlag::both_crowns_placed), "both crowns placed"));
    } else if (auto* cushion = dynamic_cast<CrownPlacer*>(c)) {
      Shows(cushion->crown.get(), Flag(cushion->index_crown, "its crown"));
    } else if (auto* gallery = dynamic_cast<Area5Puzzle*>(c)) {
      Deed(go, "Area5Puzzle", {Index(ProgressFlag::gallery_second_puzzle)},
           {Item(gallery->it1, "the painting for frame I"), Item(gallery->it2, "the painting for frame II")});
      Shows(gallery->second_scenario.get(), Flag(Index(ProgressFlag::gallery_second_puzzle), "the frames filled"));
      ShowsAlways(gallery->first_scenario.get());
      ShowsAlways(gallery->flower_group.get());
      ShowsAlways(gallery->Dust.get());
    } else if (auto* square = dynamic_cast<Area5Event_2*>(c)) {
      Deed(go, "Area5Event_2", {square->index_event}, {Flag(Index(ProgressFlag::drawing_taken), "the drawing taken")});
    } else if (auto* stand = dynamic_cast<Area5Event_3*>(c)) {
      // Such an item has no flag of its own, so it is kept apart from the pick-ups; the solver
      // drops the need for it unless the item can also be picked up somewhere.
      if (stand->item_cuadro) scene_.hand_items.push_back(stand->item_cuadro->index);
    } else if (dynamic_cast<Area10_1Event*>(c)) {
      Deed(go, "Area10_1Event", {Index(ProgressFlag::teo_episode_over)});
    } else if (auto* teo = dynamic_cast<RoxyBro*>(c)) {
      Shows(teo->key.get(), Flag(Index(ProgressFlag::teo_episode_over), "Teo's farewell"));
      Bars(teo->flower_wall.get(), Flag(Index(ProgressFlag::teo_episode_over), "Teo's farewell"), false);
    } else if (auto* mother = dynamic_cast<Area15Events*>(c)) {
      ShowsAlways(mother->ending_activator.get());
    } else if (auto* ward = dynamic_cast<Area8Puzzle*>(c)) {
      if (Bound(c, "ActiveSecondTalk")) Deed(go, "Area8Puzzle", {ward->index_event_second_talk});
      // A soul may come before or after its ward in the tree, so the flags are only gathered here
      // and Souls() joins them up later. A soul listed by more than one ward gets the flag of
      // each, any one of which will do.
      for (const engine::Ref<Area8Event>& soul : ward->souls)
        if (soul) second_talk_[soul.get()].push_back(ward->index_event_second_talk);
      if (ward->checker_soul) nurses_.insert(ward->checker_soul.get());
    } else if (auto* soul = dynamic_cast<Area8Event*>(c)) {
      souls_.push_back(soul);  // what it needs is known once the ward's puzzle has been read
    } else if (auto* spot = dynamic_cast<SoulPlacer*>(c)) {
      const Area8_Event2* place = go->GetComponent<Area8_Event2>();
      if (place && Bound(place, "PlaceSoul"))
        Deed(go, "SoulPlacer", {spot->index_soul_event_done}, {Flag(spot->index_to_activate, "its soul along")});
    } else if (auto* phone = dynamic_cast<Telephone*>(c)) {
      if (Bound(c, "ShowText"))
        Deed(go, "Telephone", {phone->index_completed}, {Flag(phone->index_to_use, "the soul that wants it along")});
    }
  }

  // A lost soul joins her once the ward's second talk is open; the nurse gives her key once every child of
  // the house has gone home (the five flags Area8Puzzle waits for).
  void Souls() {
    static constexpr ProgressFlag kHome[] = {ProgressFlag::teo_key_taken, ProgressFlag::drawing_hung,
                                             ProgressFlag::nico_at_rest, ProgressFlag::lia_at_rest,
                                             ProgressFlag::bruno_call_made};
    for (Area8Event* soul : souls_) {
      GameObject* go = soul->gameObject();
      if (nurses_.count(soul)) {
        std::vector<HouseNeed> needs;
        // Five separate needs, because all five must hold; the same flags in one any_of would open
        // the nurse's deed after the first child.
        for (ProgressFlag f : kHome) needs.push_back(Flag(Index(f), "every child gone home"));
        Deed(go, "Area8Event", {soul->soul_event}, needs);
        Shows(soul->key.get(), Flag(soul->soul_event, "the nurse's pages"));
      } else {
        // A soul that no ward lists gets an empty entry here. An empty any_of is never met, so its
        // deed is reported as never done instead of being taken as free.
        Deed(go, "Area8Event", {soul->soul_event},
             {HouseNeed{second_talk_[soul], "its second talk, which a ward's Area8Puzzle opens", -1}});
      }
    }
  }

  // Scene changes bound in the data (an ending's answer, the credits' end) lead on from where their hook is.
  void BoundExits() {
    for (const BoundCall& b : calls_) {
      // Only a whole-number argument can be read as a build index. A call with another kind of
      // argument gives no exit.
      if (b.call->method != "ChangeScene" || b.call->arg.kind != engine::ArgKind::Int) continue;
      Exit(b.owner, "hook", b.call->arg.i, false, InstanceDirPlayerPos::neutral);
    }
  }

  // ---- where each thing stands decides what else it needs
  std::vector<HouseNeed> NeedsOfPlace(GameObject* go, bool passage) {
    // Adds what the place asks for, on top of what the thing's own code asks. Every inactive
    // object from go up to its root counts: a key hidden by flag 5 inside a group hidden by flag 8
    // needs both. Then come the barriers, each with its own need.
    std::vector<HouseNeed> needs;
    for (engine::Transform* t = &go->transform(); t; t = t->parent()) {
      GameObject* o = t->gameObject();
      if (o->activeSelf()) continue;
      auto it = reveals_.find(o);
      if (it == reveals_.end()) {
        // Nothing known shows this one, so no need is added: the thing is treated as within reach
        // and the path is kept for a note.
        hidden_.push_back(PathOf(o));
        continue;
      }
      if (!it->second.always) needs.push_back(it->second.need);
    }
    const Bounds2D place = PlaceOf(go);
    // A passage is barred when any of its area comes near the barrier, other things only when
    // their centre lies in it. With a barrier over x 2 to 3 and a trigger over 2.8 to 4.0, a
    // passage is barred, but a pick-up with its centre at 3.4 can still be had from the free side.
    const engine::Vector2 centre{(place.min.x + place.max.x) / 2, (place.min.y + place.max.y) / 2};
    for (const Barrier& b : barriers_) {
      if (IsWithin(go, b.root)) continue;  // the barrier itself, and what it carries
      const bool barred = passage ? Overlaps(b.box, place, kBarsPassageWithin)
                                  : Overlaps(b.box, Bounds2D{centre, centre}, 0.1f);
      if (barred) needs.push_back(b.removed_by);
    }
    return needs;
  }

  // Souls and BoundExits add deeds, exits and a reveal, so both must run before the loops; a
  // nurse's key would otherwise count as hidden by something unknown.
  void Place() {
    Souls();
    BoundExits();
    for (size_t i = 0; i < scene_.deeds.size(); ++i) {
      std::vector<HouseNeed> more = NeedsOfPlace(pending_deeds_[i].go, pending_deeds_[i].passage);
      // Added to the needs a deed already has. An exit has none yet, so there they are simply
      // assigned.
      scene_.deeds[i].needs.insert(scene_.deeds[i].needs.end(), more.begin(), more.end());
    }
    for (size_t i = 0; i < scene_.exits.size(); ++i)
      scene_.exits[i].needs = NeedsOfPlace(pending_exits_[i].go, pending_exits_[i].passage);
    // One hidden group is recorded again for each deed and exit beneath it; sorting brings the
    // repeats together so that unique can drop them.
    std::sort(hidden_.begin(), hidden_.end());
    hidden_.erase(std::unique(hidden_.begin(), hidden_.end()), hidden_.end());
    scene_.hidden_unknown = hidden_;
    CheckSpawns();
  }

  // A spawn point inside a passage would send her on the moment she arrives.
  void CheckSpawns() {
    static const char* kSide[5] = {"neutral", "up", "down", "left", "right"};
    for (int s = 1; s < 5; ++s) {
      GameObject* spawn = spawns_[s];
      if (!spawn) continue;
      const engine::Vector2 p = spawn->transform().position().xy();
      for (const Pending& e : pending_exits_) {
        // Only passages are tested, and only by a collider on the passage object itself; exits
        // made by code have no area to stand in.
        engine::Collider2D* c = e.passage ? e.go->GetComponent<engine::Collider2D>() : nullptr;
        if (c && c->OverlapPoint(p))
          errors_.push_back(scene_.file + ": the " + kSide[s] + " spawn point '" + PathOf(spawn) + "' stands inside '" +
                            PathOf(e.go) + "': she would leave the moment she arrives");
      }
    }
  }

  HouseScene& scene_;
  std::vector<std::string>& errors_;
  std::vector<BoundCall> calls_;
  std::vector<Pending> pending_deeds_, pending_exits_;  // where scene_.deeds[i] and scene_.exits[i] stand
  // Filled during the visit and by Souls, read by NeedsOfPlace. The keys are objects of the staged
  // scene, so the map must not outlive it.
  std::map<const GameObject*, Reveal> reveals_;
  std::vector<Barrier> barriers_;
  std::vector<std::string> hidden_;
  GameObject* spawns_[5] = {};
  std::vector<Area8Event*> souls_;
  std::map<const Area8Event*, std::vector<int>> second_talk_;
  std::set<const Area8Event*> nurses_;
};

// The loop ends only because DestroyImmediate takes the root out of the list. It clears all that
// the staging scene holds, so nothing else may be kept there while the house is read.
void DropStaging() {
  engine::World& w = engine::World::Get();
  while (!w.stagingScene().roots.empty()) w.DestroyImmediate(w.stagingScene().roots.back());
}

}  // namespace

HouseMap ReadHouse(const std::vector<engine::SceneEntry>& build, std::vector<std::string>& errors) {
  HouseMap house;
  std::vector<engine::SceneEntry> list = build;
  // The solver and the search for gaps both count on rising build indices, so a copy is sorted and
  // the caller's list keeps its order.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.build_index < b.build_index; });
  for (const engine::SceneEntry& e : list) {
    HouseScene scene;
    scene.index = e.build_index;
    scene.name = e.name;
    scene.file = e.path;
    engine::SceneLoadResult r = engine::SceneLoader::LoadIntoStaging(e.path);
    if (!r.ok) {
      // A failed load is cleared away too, or whatever it had already built would be read as part
      // of the next scene.
      DropStaging();
      errors.push_back(e.path + ": scene " + std::to_string(e.build_index) +
                       " does not load, so the house check leaves it out");
      continue;
    }
    // The reader is a temporary and is gone at the end of this statement, before DropStaging
    // destroys the objects its lists point to. Giving it a name would leave those pointers
    // dangling.
    SceneReader(scene, errors).Read(engine::World::Get().stagingScene().roots);
    DropStaging();
    house.scenes.push_back(std::move(scene));
  }
  // The list's holes between the first room and its last scene are rooms still to be built.
  for (size_t i = 1; i < list.size(); ++i)
    for (int missing = list[i - 1].build_index + 1; missing < list[i].build_index; ++missing)
      if (missing > 2) house.gaps.push_back(missing);
  // Gaps are counted from the list, not from the scenes that loaded, so a scene that fails to load
  // is an error but no gap. Indices 0, 1, 2, 3, 6 give the gaps 4 and 5; a missing 1 or 2 is not
  // counted.
  return house;
}

}  // namespace game
