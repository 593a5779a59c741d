#pragma once
/// The names of the numbers the game's lists are addressed by: progress flags and values (the game
/// manager's `events` and `events_int`), sound effects and music pieces (the audio manager's
/// `effect_sounds` and `background_sounds`). Code and tests say `ProgressFlag::clock_solved`, never 49.
///
/// One rule: the numbers never change, because saved games store them. The start scene's lists carry the
/// same labels in the same order; `--check-data` (and a test) fail when a label, or a list's length, differs
/// from the tables below. Scene data keeps writing the numbers. Every entry of the house is named here,
/// rooms still to be built included; a spare flag is given its name here and in the start scene when a
/// room first needs it, and not before (the data check refuses a spare flag in use).
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

enum class ProgressFlag : int {
  lamps_solved = 0,
  introduction_seen = 1,
  clock_key_taken = 2,
  bear_key_taken = 3,  ///< clear while bear_puzzle_solved is set: the nursery shows its key again
  clock_door_open = 4,
  bear_puzzle_solved = 5,
  drawing_taken = 6,   ///< and so hanging a painting from the inventory is allowed
  boudoir_door_open = 7,
  gallery_second_puzzle = 8,
  went_through_clock_door = 9,
  throne_door_open = 10,
  king_gave_crown = 11,  ///< and so the mill garden's knives are gone
  lipstick = 12,         ///< the four doll items, 12 to 15: what she wears
  face_powder = 13,
  gloves = 14,
  bow = 15,
  king_crown_taken = 16,
  queen_gave_crown = 17,
  queen_crown_taken = 18,
  garden_gate_open = 19,
  wax_door_open = 20,
  souls_second_talk = 21,
  nico_joined = 22,
  lia_joined = 23,
  soul_follows = 24,
  nico_at_rest = 25,
  lia_at_rest = 26,
  bruno_call_made = 27,
  bruno_joined = 28,
  ines_gave_key = 29,
  teo_key_taken = 30,
  drawing_hung = 31,
  workshop_key_taken = 32,
  animations_option = 33,  ///< an option, not progress: kept in the flags because the save has no other place
  workshop_door_open = 34,
  narration_parlour = 35,
  narration_tea_salon = 36,
  teo_episode_over = 37,
  narration_bear_nursery = 38,
  camera_zoomed_in = 39,
  candle_is_almas = 40,
  dolls_accepted_alma = 41,
  narration_boudoir = 42,
  narration_mill_garden = 43,
  narration_thrones = 44,
  narration_garden = 45,
  both_crowns_placed = 46,
  throne_key_taken = 47,
  narration_gallery = 48,
  clock_solved = 49,
  narration_wax_corridor = 50,
  narration_night_ward = 51,
  spare_52 = 52,
  spare_53 = 53,
  spare_54 = 54,
  good_ending_reached = 55,
  bad_ending_reached = 56,
  spare_57 = 57,
  spare_58 = 58,
  spare_59 = 59,
};

enum class ProgressValue : int {
  bear_puzzle_state = 0,  ///< 0 not tried, 1 a wrong result shown, 2 solved
  carried_soul = 1,       ///< 0 Nico (green), 1 Lia (light blue), 2 Bruno (red)
};

/// Sound effects. Rooms pick their footsteps (steps_*) and some objects their sound in scene data.
enum class Sfx : int {
  road_flower = 0,
  click = 1,
  panel = 2,
  success = 3,
  typewriter = 4,
  prompt = 5,
  steps_gravel = 6,
  steps_splash = 7,
  passage = 8,
  steps_wood = 9,
  lamp_stand = 10,
  lamp_switch = 11,
  solved = 12,
  item = 13,
  door = 14,
  light_switch = 15,
  steps_tile = 16,
  steps_carpet = 17,
  knife_hit = 18,
  knife_fly = 19,
  death_shatter = 20,  ///< the three death sounds, 20 to 22, always sound together
  death_thud = 21,
  death_drone = 22,
  bear_in = 23,
  bear_out = 24,
  painting_turn = 25,
  painting_take = 26,
  detector_alarm = 27,
  detector_gasp = 28,
  head_off = 29,
  zoom_in = 30,
  zoom_out = 31,
  crow_wings = 32,
  clothes_accepted = 33,
  music_box = 34,
  porcelain_creak = 35,
  clock_chime = 36,
  ghost_vanish = 37,
  light_hop = 38,
  good_ghost_apple = 39,
  bad_ghost_apple = 40,
  good_ghost_appear = 41,
  bad_ghost_appear = 42,
  crown_placed = 43,
};

enum class Music : int {
  porcelain = 0,
  lullaby_in_the_walls = 1,
  the_house_is_listening = 2,
  tea_for_dolls = 3,
  twenty_apples = 4,
  button_eyes = 5,
  court_of_cards = 6,
  backwards_waltz = 7,
  small_stones = 8,
  dust_on_the_frames = 9,
  goodbye_teo = 10,
  wax = 11,
  night_ward = 12,
  red_water = 13,
  a_call_in_the_snow = 14,
  her_workshop = 15,
  morning = 16,
  glaze = 17,
};

/// The number a name stands for, where an index is wanted (a list position, a save's array).
template <class E>
constexpr int Index(E e) { return static_cast<int>(e); }

/// One row of a label table: a name and the label the start scene gives its entry.
template <class E>
struct Labelled {
  E id;
  std::string_view label;
};

inline constexpr std::array<Labelled<ProgressFlag>, 60> kFlagLabels{{
    {ProgressFlag::lamps_solved, "lamps solved"},
    {ProgressFlag::introduction_seen, "introduction seen"},
    {ProgressFlag::clock_key_taken, "clock key taken"},
    {ProgressFlag::bear_key_taken, "bear key taken"},
    {ProgressFlag::clock_door_open, "clock door open"},
    {ProgressFlag::bear_puzzle_solved, "bear puzzle solved"},
    {ProgressFlag::drawing_taken, "drawing taken, hanging allowed"},
    {ProgressFlag::boudoir_door_open, "boudoir door open"},
    {ProgressFlag::gallery_second_puzzle, "gallery second puzzle"},
    {ProgressFlag::went_through_clock_door, "went through the clock door"},
    {ProgressFlag::throne_door_open, "throne door open"},
    {ProgressFlag::king_gave_crown, "King gave his crown; mill knives gone"},
    {ProgressFlag::lipstick, "lipstick"},
    {ProgressFlag::face_powder, "face powder"},
    {ProgressFlag::gloves, "gloves"},
    {ProgressFlag::bow, "bow"},
    {ProgressFlag::king_crown_taken, "King's crown taken"},
    {ProgressFlag::queen_gave_crown, "Queen gave her crown"},
    {ProgressFlag::queen_crown_taken, "Queen's crown taken"},
    {ProgressFlag::garden_gate_open, "garden gate open"},
    {ProgressFlag::wax_door_open, "wax door open"},
    {ProgressFlag::souls_second_talk, "souls' second talk"},
    {ProgressFlag::nico_joined, "Nico joined"},
    {ProgressFlag::lia_joined, "Lia joined"},
    {ProgressFlag::soul_follows, "a soul follows Alma"},
    {ProgressFlag::nico_at_rest, "Nico at rest"},
    {ProgressFlag::lia_at_rest, "Lia at rest"},
    {ProgressFlag::bruno_call_made, "Bruno's call made"},
    {ProgressFlag::bruno_joined, "Bruno joined"},
    {ProgressFlag::ines_gave_key, "Ines gave her key"},
    {ProgressFlag::teo_key_taken, "Teo's key taken"},
    {ProgressFlag::drawing_hung, "drawing hung"},
    {ProgressFlag::workshop_key_taken, "workshop key taken"},
    {ProgressFlag::animations_option, "animations option"},
    {ProgressFlag::workshop_door_open, "workshop door open"},
    {ProgressFlag::narration_parlour, "narration: Parlour"},
    {ProgressFlag::narration_tea_salon, "narration: Tea Salon"},
    {ProgressFlag::teo_episode_over, "Teo's episode over"},
    {ProgressFlag::narration_bear_nursery, "narration: Bear Nursery"},
    {ProgressFlag::camera_zoomed_in, "camera zoomed in"},
    {ProgressFlag::candle_is_almas, "the candle is Alma's"},
    {ProgressFlag::dolls_accepted_alma, "dolls accepted Alma"},
    {ProgressFlag::narration_boudoir, "narration: Boudoir"},
    {ProgressFlag::narration_mill_garden, "narration: Mill Garden"},
    {ProgressFlag::narration_thrones, "narration: Thrones"},
    {ProgressFlag::narration_garden, "narration: Garden"},
    {ProgressFlag::both_crowns_placed, "both crowns placed"},
    {ProgressFlag::throne_key_taken, "throne key taken"},
    {ProgressFlag::narration_gallery, "narration: Gallery"},
    {ProgressFlag::clock_solved, "clock solved"},
    {ProgressFlag::narration_wax_corridor, "narration: Wax Corridor"},
    {ProgressFlag::narration_night_ward, "narration: Night Ward"},
    {ProgressFlag::spare_52, "spare 52"},
    {ProgressFlag::spare_53, "spare 53"},
    {ProgressFlag::spare_54, "spare 54"},
    {ProgressFlag::good_ending_reached, "good ending reached"},
    {ProgressFlag::bad_ending_reached, "bad ending reached"},
    {ProgressFlag::spare_57, "spare 57"},
    {ProgressFlag::spare_58, "spare 58"},
    {ProgressFlag::spare_59, "spare 59"},
}};

inline constexpr std::array<Labelled<ProgressValue>, 2> kValueLabels{{
    {ProgressValue::bear_puzzle_state, "bear puzzle state"},
    {ProgressValue::carried_soul, "carried soul"},
}};

inline constexpr std::array<Labelled<Sfx>, 44> kSfxLabels{{
    {Sfx::road_flower, "road flower"},
    {Sfx::click, "click"},
    {Sfx::panel, "panel"},
    {Sfx::success, "success"},
    {Sfx::typewriter, "typewriter"},
    {Sfx::prompt, "prompt"},
    {Sfx::steps_gravel, "steps gravel"},
    {Sfx::steps_splash, "steps splash"},
    {Sfx::passage, "passage"},
    {Sfx::steps_wood, "steps wood"},
    {Sfx::lamp_stand, "lamp stand"},
    {Sfx::lamp_switch, "lamp switch"},
    {Sfx::solved, "solved"},
    {Sfx::item, "item"},
    {Sfx::door, "door"},
    {Sfx::light_switch, "light switch"},
    {Sfx::steps_tile, "steps tile"},
    {Sfx::steps_carpet, "steps carpet"},
    {Sfx::knife_hit, "knife hit"},
    {Sfx::knife_fly, "knife fly"},
    {Sfx::death_shatter, "death shatter"},
    {Sfx::death_thud, "death thud"},
    {Sfx::death_drone, "death drone"},
    {Sfx::bear_in, "bear in"},
    {Sfx::bear_out, "bear out"},
    {Sfx::painting_turn, "painting turn"},
    {Sfx::painting_take, "painting take"},
    {Sfx::detector_alarm, "detector alarm"},
    {Sfx::detector_gasp, "detector gasp"},
    {Sfx::head_off, "head off"},
    {Sfx::zoom_in, "zoom in"},
    {Sfx::zoom_out, "zoom out"},
    {Sfx::crow_wings, "crow wings"},
    {Sfx::clothes_accepted, "clothes accepted"},
    {Sfx::music_box, "music box"},
    {Sfx::porcelain_creak, "porcelain creak"},
    {Sfx::clock_chime, "clock chime"},
    {Sfx::ghost_vanish, "ghost vanish"},
    {Sfx::light_hop, "light hop"},
    {Sfx::good_ghost_apple, "good ghost apple"},
    {Sfx::bad_ghost_apple, "bad ghost apple"},
    {Sfx::good_ghost_appear, "good ghost appear"},
    {Sfx::bad_ghost_appear, "bad ghost appear"},
    {Sfx::crown_placed, "crown placed"},
}};

inline constexpr std::array<Labelled<Music>, 18> kMusicLabels{{
    {Music::porcelain, "porcelain"},
    {Music::lullaby_in_the_walls, "lullaby in the walls"},
    {Music::the_house_is_listening, "the house is listening"},
    {Music::tea_for_dolls, "tea for dolls"},
    {Music::twenty_apples, "twenty apples"},
    {Music::button_eyes, "button eyes"},
    {Music::court_of_cards, "court of cards"},
    {Music::backwards_waltz, "backwards waltz"},
    {Music::small_stones, "small stones"},
    {Music::dust_on_the_frames, "dust on the frames"},
    {Music::goodbye_teo, "goodbye teo"},
    {Music::wax, "wax"},
    {Music::night_ward, "night ward"},
    {Music::red_water, "red water"},
    {Music::a_call_in_the_snow, "a call in the snow"},
    {Music::her_workshop, "her workshop"},
    {Music::morning, "morning"},
    {Music::glaze, "glaze"},
}};

/// Row i of a table names entry i, so a table is looked up by number.
template <class E, std::size_t N>
constexpr bool InIndexOrder(const std::array<Labelled<E>, N>& table) {
  for (std::size_t i = 0; i < N; ++i)
    if (Index(table[i].id) != static_cast<int>(i)) return false;
  return true;
}
static_assert(InIndexOrder(kFlagLabels) && InIndexOrder(kValueLabels) && InIndexOrder(kSfxLabels) &&
              InIndexOrder(kMusicLabels));

/// The label of an entry ("clock solved"), for messages.
constexpr std::string_view Label(ProgressFlag f) { return kFlagLabels.at(static_cast<std::size_t>(Index(f))).label; }
constexpr std::string_view Label(ProgressValue v) { return kValueLabels.at(static_cast<std::size_t>(Index(v))).label; }
constexpr std::string_view Label(Sfx s) { return kSfxLabels.at(static_cast<std::size_t>(Index(s))).label; }
constexpr std::string_view Label(Music m) { return kMusicLabels.at(static_cast<std::size_t>(Index(m))).label; }

/// A flag no room uses yet.
constexpr bool IsSpare(ProgressFlag f) { return Label(f).substr(0, 6) == "spare "; }

}  // namespace game
