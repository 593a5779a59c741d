// The sounds the build generated for the game: every effect and piece the game's lists refer to exists under
// its exact name, in the format the audio loader reads, within its level and length limits, and is the same
// clip the synthesiser renders from its recipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/tools/synth/SoundChecks.h"
#include "tools/synth/Ogg.h"
#include "tools/synth/Wav.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(PORCELAIN_BINARY_DIR) / "sounds";
const std::filesystem::path kRecipes = std::filesystem::path(PORCELAIN_SOURCE_DIR) / "assets" / "sounds";

// Indices are positions in the audio manager's lists; the names are what the scene data refers to.
const char* const kEffects[] = {
    "00_road_flower", "01_click", "02_panel", "03_success", "04_typewriter", "05_prompt", "06_steps_gravel",
    "07_steps_splash", "08_passage", "09_steps_wood", "10_lamp_stand", "11_lamp_switch", "12_solved", "13_item",
    "14_door", "15_light_switch", "16_steps_tile", "17_steps_carpet", "18_knife_hit", "19_knife_fly",
    "20_death_shatter", "21_death_thud", "22_death_drone", "23_bear_in", "24_bear_out", "25_painting_turn",
    "26_painting_take", "27_detector_alarm", "28_detector_gasp", "29_head_off", "30_zoom_in", "31_zoom_out",
    "32_crow_wings", "33_clothes_accepted", "34_music_box", "35_porcelain_creak", "36_clock_chime",
    "37_ghost_vanish", "38_light_hop", "39_good_ghost_apple", "40_bad_ghost_apple", "41_good_ghost_appear",
    "42_bad_ghost_appear", "43_crown_placed"};
const char* const kMusic[] = {
    "00_porcelain", "01_lullaby_in_the_walls", "02_the_house_is_listening", "03_tea_for_dolls",
    "04_twenty_apples", "05_button_eyes", "06_court_of_cards", "07_backwards_waltz", "08_small_stones",
    "09_dust_on_the_frames", "10_goodbye_teo", "11_wax", "12_night_ward", "13_red_water",
    "14_a_call_in_the_snow", "15_her_workshop", "16_morning", "17_glaze"};

struct Loaded {
  nlohmann::json entry;
  synth::WavInfo wav;
  bool loop = false;
};

class GeneratedSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clips_ = new std::map<std::string, Loaded>();
    std::ifstream in(kSounds / "manifest.json");
    if (!in) {
      load_error_ = new std::string("no " + (kSounds / "manifest.json").string() + ": build the sounds target first");
      return;
    }
    const nlohmann::json manifest = nlohmann::json::parse(in);
    for (const auto& entry : manifest) {
      Loaded l;
      l.entry = entry;
      const auto bytes = synth::ReadFileBytes(kSounds / entry.at("file").get<std::string>());
      std::string error;
      const std::string file = entry.at("file").get<std::string>();
      const auto wav = bytes ? synth::DecodeSoundFile(*bytes, file, error) : std::nullopt;
      if (!wav) {
        load_error_ = new std::string(entry.at("file").get<std::string>() + ": " + (bytes ? error : "missing"));
        return;
      }
      l.wav = *wav;
      std::ifstream recipe(kRecipes / (entry.at("name").get<std::string>() + ".json"));
      const auto doc = nlohmann::json::parse(recipe, nullptr, false, true);
      l.loop = doc.is_object() && doc.value("loop", false);
      (*clips_)[entry.at("name").get<std::string>()] = std::move(l);
    }
  }
  static void TearDownTestSuite() {
    delete clips_;
    delete load_error_;
    clips_ = nullptr;
    load_error_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(load_error_, nullptr) << *load_error_;
  }
  static const Loaded& Clip(const std::string& name) {
    static const Loaded none;
    const auto it = clips_->find(name);
    return it == clips_->end() ? none : it->second;
  }

  static std::map<std::string, Loaded>* clips_;
  static std::string* load_error_;
};

std::map<std::string, Loaded>* GeneratedSounds::clips_ = nullptr;
std::string* GeneratedSounds::load_error_ = nullptr;

TEST_F(GeneratedSounds, EveryIndexTheGameUsesIsThereInTheLoadersFormat) {
  std::vector<std::string> wanted;
  for (const char* e : kEffects) wanted.push_back(std::string("sfx/") + e);
  for (const char* m : kMusic) wanted.push_back(std::string("music/") + m);
  for (const std::string& name : wanted) {
    SCOPED_TRACE(name);
    ASSERT_EQ(clips_->count(name), 1u) << "missing from the manifest";
    const Loaded& c = Clip(name);
    // The music and ambient loops as Ogg Vorbis (an eighth of their size), the effects as WAV.
    EXPECT_EQ(c.entry.at("file"), name + (name.starts_with("music/") || name.starts_with("ambient/") ? ".ogg" : ".wav"));
    EXPECT_EQ(c.wav.rate, 22050);
    EXPECT_EQ(c.wav.channels, 1);
    EXPECT_EQ(c.wav.bits, 16);
    EXPECT_EQ(c.entry.at("rate"), 22050);
    EXPECT_EQ(c.entry.at("frames").get<size_t>(), c.wav.samples.size());
    EXPECT_NEAR(c.entry.at("seconds").get<double>(), c.wav.samples.size() / 22050.0, 1e-4);
  }
}

TEST_F(GeneratedSounds, EveryRecipeHasItsClipAndNothingElseIsListed) {
  std::set<std::string> recipes;
  for (const auto& f : std::filesystem::recursive_directory_iterator(kRecipes)) {
    const auto rel = std::filesystem::relative(f.path(), kRecipes).generic_string();
    if (f.path().extension() == ".json" && !rel.starts_with("instruments/")) {
      recipes.insert(rel.substr(0, rel.size() - 5));
    }
  }
  std::set<std::string> listed;
  for (const auto& [name, clip] : *clips_) listed.insert(name);
  EXPECT_EQ(listed, recipes);
}

TEST_F(GeneratedSounds, LevelsStayBelowFullScaleAndNothingIsSilent) {
  const int limit = static_cast<int>(std::lround(std::pow(10.0, -1.0 / 20.0) * 32767));
  for (const auto& [name, c] : *clips_) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(c.wav.samples.empty());
    const synth_test::Levels levels = synth_test::MeasureLevels(c.wav.samples);
    EXPECT_LE(levels.peak, limit);
    EXPECT_EQ(levels.at_rails, 0u) << "clipped";
    EXPECT_GT(levels.rms_db, -40.0) << "next to silent";
  }
}

TEST_F(GeneratedSounds, LengthsSuitWhereTheGamePlaysThem) {
  const struct { std::string name; double min, max; } cases[] = {
      {"sfx/04_typewriter", 0.04, 0.06},  {"sfx/06_steps_gravel", 0.5, 0.7}, {"sfx/07_steps_splash", 0.5, 0.7},
      {"sfx/09_steps_wood", 0.5, 0.7},    {"sfx/16_steps_tile", 0.5, 0.7},   {"sfx/17_steps_carpet", 0.5, 0.7},
      {"sfx/22_death_drone", 2.6, 3.6},   {"sfx/01_click", 0.02, 0.2},       {"sfx/05_prompt", 0.2, 1.5}};
  for (const auto& c : cases) {
    const double seconds = Clip(c.name).wav.samples.size() / 22050.0;
    EXPECT_GE(seconds, c.min) << c.name;
    EXPECT_LE(seconds, c.max) << c.name;
  }
  for (const char* m : kMusic) {
    const std::string name = std::string("music/") + m;
    const double seconds = Clip(name).wav.samples.size() / 22050.0;
    EXPECT_GE(seconds, 45.0) << name;
    EXPECT_LE(seconds, 90.0) << name;
    EXPECT_TRUE(Clip(name).loop) << name << " must loop";
  }
}

TEST_F(GeneratedSounds, LoopsJoinWithoutAClickAndOneShotsEndOnSilence) {
  for (const auto& [name, c] : *clips_) {
    SCOPED_TRACE(name);
    const auto& s = c.wav.samples;
    if (c.loop) {
      const synth_test::Seam seam = synth_test::MeasureSeam(s);
      EXPECT_LE(seam.step, seam.typical + 16) << "seam step " << seam.step << ", typical " << seam.typical;
    } else {
      EXPECT_LE(std::abs(s.front()), 328) << "starts on a step";
      // Vorbis leaves a trace of codec noise where the WAV ends on zero: a few steps in 32768, -66 dBFS.
      const bool lossy = c.entry.at("file").get<std::string>().ends_with(".ogg");
      EXPECT_LE(std::abs(s.back()), lossy ? 16 : 0) << "ends on a step";
    }
  }
}

// The game's footsteps replay the clip each time it ends: two evenly spaced steps, each fully sounded,
// give an even walk. The louder moments of the first and second halves must be of a kind and about half
// the clip apart.
TEST_F(GeneratedSounds, FootstepsAreTwoEvenSteps) {
  for (const char* name : {"sfx/06_steps_gravel", "sfx/07_steps_splash", "sfx/09_steps_wood", "sfx/16_steps_tile",
                           "sfx/17_steps_carpet"}) {
    SCOPED_TRACE(name);
    const auto& s = Clip(name).wav.samples;
    const size_t half = s.size() / 2;
    auto loudest = [&](size_t from, size_t to) {
      size_t at = from;
      for (size_t i = from; i < to; ++i) {
        if (std::abs(s[i]) > std::abs(s[at])) at = i;
      }
      return at;
    };
    const size_t first = loudest(0, half), second = loudest(half, s.size());
    EXPECT_LT(first, s.size() / 5) << "the first step should start the clip";
    EXPECT_NEAR(static_cast<double>(second - first) / s.size(), 0.5, 0.1);
    const double left = synth_test::RmsDb(s, 0, half), right = synth_test::RmsDb(s, half, s.size());
    EXPECT_NEAR(left, right, 4.0) << "one foot is much louder than the other";
  }
}

// The music loses nothing a listener would miss: the decoded piece keeps the recipe's length and its
// level, and its spectrum stays within a decibel or two of the rendered one in every band up to 8 kHz.
TEST_F(GeneratedSounds, MusicKeepsItsLengthLevelAndSpectrum) {
  const synth::Clip clip = synth::Render(synth::LoadRecipe(kRecipes / "music/01_lullaby_in_the_walls.json"));
  const auto& decoded = Clip("music/01_lullaby_in_the_walls").wav.samples;
  ASSERT_EQ(decoded.size(), clip.samples.size());
  EXPECT_NEAR(synth_test::RmsDb(decoded), synth_test::RmsDb(clip.samples), 0.2);
  // Band energies through one-pole filter pairs over the first 20 seconds: a crude octave analyser.
  const size_t n = std::min<size_t>(decoded.size(), 20 * 22050);
  for (const double centre : {125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0}) {
    auto band = [&](const std::vector<int16_t>& s) {
      const double k = 2 * 3.141592653589793 * centre / 22050;
      const double lo = k / (1 + k), hi_a = 1 / (1 + k * 0.5);
      double low1 = 0, prev = 0, high = 0, e = 0;
      for (size_t i = 0; i < n; ++i) {
        const double x = s[i];
        high = hi_a * (high + x - prev);  // high pass at half the centre
        prev = x;
        low1 += lo * (high - low1);  // low pass at the centre
        e += low1 * low1;
      }
      return 10 * std::log10(e / n + 1e-9);
    };
    EXPECT_NEAR(band(decoded), band(clip.samples), 1.5) << centre << " Hz";
  }
}

// The build runs the optimised, uninstrumented synthesiser; this test runs the core as compiled here.
// They must agree to the byte, or the game would ship sounds nobody tested.
TEST_F(GeneratedSounds, AreExactlyWhatTheRecipesRender) {
  for (const char* name : {"sfx/04_typewriter", "sfx/20_death_shatter", "sfx/28_detector_gasp", "sfx/19_knife_fly"}) {
    SCOPED_TRACE(name);
    const synth::Clip clip = synth::Render(synth::LoadRecipe(kRecipes / (std::string(name) + ".json")));
    EXPECT_EQ(clip.samples, Clip(name).wav.samples);
  }
}

}  // namespace
