// The WAV reader trusts no length in a file: these cases are the ways a clip can be damaged or foreign.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace engine {
namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  int align = -1;  // -1: channels * 2
  uint32_t data_bytes = 200;
  int64_t declared_data = -1;  // -1: data_bytes
  bool data_first = false;
  bool with_data = true;
  std::vector<uint8_t> extra;  // a "junk" chunk before the format
  bool extensible = false;
};

std::vector<uint8_t> Build(const WavSpec& s) {
  std::vector<uint8_t> fmt;
  Put16(fmt, s.extensible ? 0xFFFE : s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  Put32(fmt, s.rate * s.channels * 2);
  Put16(fmt, s.align < 0 ? s.channels * 2 : s.align);
  Put16(fmt, s.bits);
  if (s.extensible) {
    Put16(fmt, 22);
    Put16(fmt, s.bits);
    Put32(fmt, 0);
    Put16(fmt, s.format);  // the sub-format GUID starts with the format tag
    fmt.resize(fmt.size() + 14, 0);
  }
  std::vector<uint8_t> data;
  PutTag(data, "data");
  Put32(data, s.declared_data < 0 ? s.data_bytes : static_cast<uint32_t>(s.declared_data));
  data.resize(data.size() + s.data_bytes, 0x11);

  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // left wrong on purpose: real files often get it wrong and it must not matter
  PutTag(b, "WAVE");
  if (!s.extra.empty()) {
    PutTag(b, "junk");
    Put32(b, static_cast<uint32_t>(s.extra.size()));
    b.insert(b.end(), s.extra.begin(), s.extra.end());
    if (s.extra.size() % 2) b.push_back(0);
  }
  if (s.data_first && s.with_data) b.insert(b.end(), data.begin(), data.end());
  PutTag(b, "fmt ");
  Put32(b, static_cast<uint32_t>(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  if (!s.data_first && s.with_data) b.insert(b.end(), data.begin(), data.end());
  return b;
}

bool Parse(const std::vector<uint8_t>& b, WavFormat& f, std::string& error) {
  return ParseWavHeader(b.data(), b.size(), b.size(), f, error);
}

TEST(WavHeader, AcceptsWhatTheGameCanPlay) {
  struct Case {
    const char* what;
    WavSpec spec;
    int channels;
    uint64_t frames;
  };
  WavSpec stereo;
  stereo.channels = 2;
  WavSpec odd_chunk;
  odd_chunk.extra = {1, 2, 3};  // odd length: padded to even before the next chunk
  WavSpec ext;
  ext.extensible = true;
  WavSpec empty;
  empty.data_bytes = 0;
  const Case cases[] = {
      {"mono", WavSpec{}, 1, 100},
      {"stereo", stereo, 2, 50},
      {"an odd-length chunk first", odd_chunk, 1, 100},
      {"extensible PCM", ext, 1, 100},
      {"no samples", empty, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WavFormat f;
    std::string error;
    ASSERT_TRUE(Parse(Build(c.spec), f, error)) << error;
    EXPECT_EQ(f.channels, c.channels);
    EXPECT_EQ(f.rate, 8000);
    EXPECT_EQ(f.frames, c.frames);
    EXPECT_DOUBLE_EQ(f.seconds(), static_cast<double>(c.frames) / 8000);
  }
}

TEST(WavHeader, RefusesDamagedOrForeignFilesWithAReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  WavSpec s;
  std::vector<Case> cases;
  auto add = [&](const char* what, std::vector<uint8_t> bytes, const char* reason) {
    cases.push_back({what, std::move(bytes), reason});
  };
  // The good file with one thing changed.
  auto edited = [&](auto edit) {
    WavSpec t = s;
    edit(t);
    return Build(t);
  };
  add("not a WAV", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV");
  add("empty", {}, "not a WAV");
  add("data longer than the file", edited([](WavSpec& t) {
    t.declared_data = 4000;  // the samples were cut off
  }), "truncated");
  add("huge data length", edited([](WavSpec& t) {
    t.declared_data = 0xFFFFFFFE;  // a length that would wrap a 32-bit offset
  }), "truncated");
  {
    std::vector<uint8_t> b = Build(s);
    b.resize(30);  // cut inside the format chunk
    add("cut in the format chunk", b, "truncated");
  }
  add("no data chunk", edited([](WavSpec& t) { t.with_data = false; }), "ends before its data chunk");
  add("data before format", edited([](WavSpec& t) { t.data_first = true; }), "before the format chunk");
  add("8-bit", edited([](WavSpec& t) { t.bits = 8; t.align = 1; }), "16-bit");
  add("5.1", edited([](WavSpec& t) { t.channels = 6; }), "mono or stereo");
  add("float samples", edited([](WavSpec& t) { t.format = 3; }), "not PCM");
  add("extensible float", edited([](WavSpec& t) { t.extensible = true; t.format = 3; }), "not PCM");
  add("zero rate", edited([](WavSpec& t) { t.rate = 0; }), "out of range");
  add("block align", edited([](WavSpec& t) { t.align = 3; }), "block align");
  add("half a frame", edited([](WavSpec& t) { t.data_bytes = 201; }), "whole number");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WavFormat f;
    std::string error;
    EXPECT_FALSE(ParseWavHeader(c.bytes.data(), c.bytes.size(), c.bytes.size(), f, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(WavHeader, ChecksLengthsAgainstTheWholeFileNotJustTheBytesRead) {
  // The header is read from a prefix of the file; the data chunk may lie beyond it as long as the file
  // holds it.
  WavSpec s;
  s.data_bytes = 2000;
  const std::vector<uint8_t> b = Build(s);
  WavFormat f;
  std::string error;
  ASSERT_TRUE(ParseWavHeader(b.data(), 64, b.size(), f, error)) << error;
  EXPECT_EQ(f.frames, 1000u);
  EXPECT_EQ(f.data_offset, 44u);
  EXPECT_FALSE(ParseWavHeader(b.data(), 64, 500, f, error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(WavFile, ReadsTheFixtureSamples) {
  const std::string path = std::string(PORCELAIN_FIXTURES_DIR) + "/audio/sounds/music/loop_stereo.wav";
  WavFormat f;
  std::vector<int16_t> samples;
  std::string error;
  ASSERT_TRUE(ReadWavSamples(path, f, samples, error)) << error;
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.frames, 400u);
  ASSERT_EQ(samples.size(), 800u);
  // The right channel of the fixture is a sawtooth (i * 7) % 2000 - 1000: interleaving is kept.
  for (int i : {0, 1, 150, 399}) EXPECT_EQ(samples[2 * i + 1], (i * 7) % 2000 - 1000) << i;

  const std::string truncated = std::string(PORCELAIN_FIXTURES_DIR) + "/audio/sounds/sfx/truncated.wav";
  EXPECT_FALSE(ReadWavSamples(truncated, f, samples, error));
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  EXPECT_FALSE(ReadWavHeader("/nonexistent/x.wav", f, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
