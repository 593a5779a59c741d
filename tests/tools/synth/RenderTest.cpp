// Rendering small recipes: lengths, levels, edges, loops, band-limiting and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/tools/synth/SoundChecks.h"
#include "tools/synth/RecipeError.h"
#include "tools/synth/Wav.h"

namespace {

using synth_test::RenderText;

constexpr int kFullScale = 32767;
const int kMinusOneDb = static_cast<int>(std::lround(std::pow(10.0, -1.0 / 20.0) * kFullScale));

const char* kBell = R"({"osc": [{"wave": "sine"}, {"wave": "sine", "ratio": 2.76, "gain": 0.4, "decay": 0.3}],
                       "env": {"a": 0.002, "d": 1.0, "s": 0, "r": 0.3}})";

std::string OneShot(const std::string& seconds, const std::string& extra = "") {
  return R"({"seconds": )" + seconds + R"(, "seed": 3, )" + extra +
         R"( "layers": [{"voice": )" + kBell + R"(, "note": "E5"}, {"voice": {"osc": "noise", "env": {"a": 0.01, "d": 0.1, "s": 0}}, "gain": 0.3}]})";
}

TEST(Render, LengthIsWhatTheRecipeSays) {
  const struct { std::string recipe; size_t frames; } cases[] = {
      {OneShot("0.05"), 1103},  // 1102.5 rounds up
      {OneShot("1.0"), 22050},
      {OneShot("2.5", R"("rate": 11025,)"), 27563},
      // A looping score lasts exactly its form: twice 2 bars of 4 beats at 120 bpm, 8 seconds.
      {R"({"loop": true, "instruments": {"b": )" + std::string(kBell) + R"(},
           "score": {"tempo": 120, "meter": 4, "sections": {"a": {"bars": 2, "parts": [{"inst": "b", "notes": "C5:1"}]}},
                     "form": ["a", "a"]}})", 176400},
      // A one-shot score rings on for its tail: 3 beats at 60 bpm and half a second.
      {R"({"tail": 0.5, "instruments": {"b": )" + std::string(kBell) + R"(},
           "score": {"tempo": 60, "parts": [{"inst": "b", "notes": "C5:1 D5 E5"}]}})", 77175},
  };
  for (const auto& c : cases) {
    const synth::Clip clip = RenderText(c.recipe);
    EXPECT_EQ(clip.samples.size(), c.frames) << c.recipe;
  }
}

TEST(Render, PeakStaysBelowFullScaleAndLoudnessFollowsTheTarget) {
  // A loud, dense mix that would clip many times over without normalisation.
  std::string layers;
  for (int i = 0; i < 12; ++i) {
    layers += std::string(i ? "," : "") + R"({"voice": {"osc": "saw", "env": {"a": 0.001, "s": 1}}, "gain": 8, "note": )" +
              std::to_string(40 + i * 3) + "}";
  }
  const synth::Clip loud = RenderText(R"({"seconds": 0.5, "layers": [)" + layers + "]}");
  const int peak = synth_test::PeakSample(loud.samples);
  EXPECT_LE(peak, kMinusOneDb);
  EXPECT_GE(peak, kMinusOneDb - 1);  // normalised to the limit, not merely below it
  EXPECT_LE(loud.peak_db, -1.0);

  const synth::Clip quiet = RenderText(OneShot("1.0", R"("rms_db": -30,)"));
  EXPECT_NEAR(synth_test::RmsDb(quiet.samples), -30.0, 0.1);
  EXPECT_LE(synth_test::PeakSample(quiet.samples), kMinusOneDb);

  // An rms target that the peak limit cannot allow is capped by the peak, never clipped.
  const synth::Clip capped = RenderText(OneShot("1.0", R"("rms_db": -2,)"));
  EXPECT_LE(synth_test::PeakSample(capped.samples), kMinusOneDb);
  EXPECT_LT(synth_test::RmsDb(capped.samples), -2.5);
}

TEST(Render, OneShotsStartAndEndOnSilence) {
  // A saw held to the very end would stop on a step without the fade.
  const synth::Clip clip = RenderText(
      R"({"seconds": 0.3, "layers": [{"voice": {"osc": "saw", "env": {"a": 0, "s": 1, "r": 1}}, "note": "A3"}]})");
  ASSERT_GT(clip.samples.size(), 100u);
  EXPECT_LE(std::abs(clip.samples.front()), kFullScale / 100);
  EXPECT_EQ(clip.samples.back(), 0);
  EXPECT_GT(synth_test::RmsDb(clip.samples), -20.0);
}

TEST(Render, LoopsAreSeamlessBecauseTheyRenderTheSteadyState) {
  // A note late in the cycle rings on through a long reverb into the next cycle.
  const std::string voice = R"({"osc": "triangle", "env": {"a": 0.005, "d": 0.6, "s": 0, "r": 0.2}})";
  const std::string effects = R"("reverb": {"seconds": 1.5, "send": 0.8}, "seed": 9,)";
  const synth::Clip loop = RenderText(R"({"seconds": 1.0, "loop": true, )" + effects + R"( "layers": [
      {"voice": )" + voice + R"(, "note": "G4", "at": 0.1, "dur": 0.2},
      {"voice": )" + voice + R"(, "note": "D5", "at": 0.8, "dur": 0.3}]})");
  // The same cycle played four times as a one-shot: its third cycle is what a listener hears once the
  // loop has been going for a while.
  const synth::Clip played = RenderText(R"({"seconds": 4.0, )" + effects + R"( "layers": [
      {"voice": )" + voice + R"(, "note": "G4", "at": 0.1, "dur": 0.2, "repeat": {"count": 4, "every": 1.0}},
      {"voice": )" + voice + R"(, "note": "D5", "at": 0.8, "dur": 0.3, "repeat": {"count": 4, "every": 1.0}}]})");
  ASSERT_EQ(loop.samples.size(), 22050u);
  EXPECT_GT(synth_test::Correlation(loop.samples, 0, played.samples, 2 * 22050, 22050), 0.9995);

  const synth_test::Seam seam = synth_test::MeasureSeam(loop.samples);
  EXPECT_LE(seam.step, seam.typical + 8) << "the loop clicks at its seam";
  // Right after the seam the previous cycle's tail is still sounding: the start is not silent.
  EXPECT_GT(synth_test::RmsDb(loop.samples, 0, 1000), -40.0);
}

TEST(Render, SteppedWavesAreBandLimited) {
  // A 2.5 kHz saw: harmonics 5 and up lie above 11 kHz and would fold back onto 9550, 7050, 4550 and
  // 2050 Hz. Undefended, the folded 7th and 8th harmonics sit 17 and 18 dB below the fundamental.
  const struct { const char* wave; double alias_hz; double max_db; } cases[] = {
      {"saw", 4550, -35}, {"saw", 2050, -45}, {"square", 4550, -35}, {"triangle", 9550, -32}, {"pulse", 4550, -30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wave);
    const synth::Clip clip = RenderText(R"({"seconds": 1.0, "layers": [{"voice": {"osc": {"wave": ")" +
                                        std::string(c.wave) + R"(", "width": 0.3}, "env": {"a": 0.01, "s": 1}}, "freq": 2500}]})");
    const double fundamental = synth_test::Amplitude(clip.samples, 4000, 8192, 2500, 22050);
    const double alias = synth_test::Amplitude(clip.samples, 4000, 8192, c.alias_hz, 22050);
    EXPECT_LT(20.0 * std::log10(alias / fundamental), c.max_db);
  }
}

TEST(Render, SameRecipeSameBytesAndTheSeedMatters) {
  const std::string recipe = OneShot("0.6", R"("reverb": {"seconds": 1.0},)");
  const auto a = synth::EncodeWav(RenderText(recipe));
  const auto b = synth::EncodeWav(RenderText(recipe));
  EXPECT_EQ(a, b);

  std::string reseeded = recipe;
  reseeded.replace(reseeded.find("\"seed\": 3"), 9, "\"seed\": 4");
  EXPECT_NE(synth::EncodeWav(RenderText(reseeded)), a) << "noise ignores the seed";
}

TEST(Render, SilenceIsAnErrorNotAClipOfNothing) {
  EXPECT_THROW(RenderText(R"({"seconds": 0.5, "layers": [{"voice": {"osc": "sine"}, "gain": 0}]})"), synth::RecipeError);
}

TEST(Wav, RoundTripsAndRejectsDamagedFiles) {
  synth::Clip clip;
  clip.rate = 22050;
  clip.samples = {0, 1, -1, 32767, -32767, 1234};
  const auto bytes = synth::EncodeWav(clip);
  ASSERT_EQ(bytes.size(), 44u + 12u);
  std::string error;
  const auto info = synth::DecodeWav(bytes, error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->rate, 22050);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->bits, 16);
  EXPECT_EQ(info->samples, clip.samples);

  auto lying = bytes;
  lying[40] = 0xFF;  // data chunk claims far more bytes than the file holds
  EXPECT_FALSE(synth::DecodeWav(lying, error));
  EXPECT_FALSE(synth::DecodeWav(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), error));
  EXPECT_FALSE(synth::DecodeWav({}, error));
}

}  // namespace
