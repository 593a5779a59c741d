// The music ships as Ogg Vorbis: a generated piece reads back to the length its header and the manifest
// give, and a file that is not one, or is damaged, is refused with a reason rather than read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/OggFile.h"
#include "tests/support/ScratchPath.h"

namespace engine {
namespace {

// Checks the Ogg readers against real build output. One test walks the sounds manifest and
// compares what the readers report with each Ogg entry; the other makes bad files from one good
// piece, writes them to a scratch directory and expects a refusal. Both read from this directory,
// so the sounds must be built before the tests run.
const std::string kSounds = std::string(PORCELAIN_BINARY_DIR) + "/sounds";

std::vector<uint8_t> Bytes(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error; the size assertion in the
  // refusal test catches that.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before a
  // reader opens the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(OggFile, AGeneratedPieceReadsBackWholeAtTheLengthTheManifestGives) {
  std::ifstream in(kSounds + "/manifest.json");
  ASSERT_TRUE(in) << "build the sounds target first";
  const nlohmann::json manifest = nlohmann::json::parse(in);
  int pieces = 0;
  for (const auto& entry : manifest) {
    const std::string file = entry.at("file");
    if (!IsOggPath(file)) continue;
    // Searching back from position 0 matches only a leading "music/", and the result adds 0 or 1.
    // Counting comes before the skip below, so pieces that are not decoded still reach the total
    // of 18.
    pieces += file.rfind("music/", 0) == 0;
    if (pieces > 1) continue;  // one is read whole; the others' headers below
    WavFormat format;
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(ReadOggSamples(kSounds + "/" + file, format, samples, error)) << error;
    EXPECT_EQ(format.rate, 22050);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.frames, entry.at("frames").get<uint64_t>());
    // One sample per frame holds because the piece is mono; with two channels there would be twice
    // as many.
    EXPECT_EQ(samples.size(), format.frames);
    int peak = 0;
    for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000) << "music, not silence";
  }
  EXPECT_EQ(pieces, 18) << "every piece of music ships as Ogg Vorbis";
  // (the ambient loops too; their headers are checked below)
  for (const auto& entry : manifest) {
    const std::string file = entry.at("file");
    if (!IsOggPath(file)) continue;
    WavFormat format;
    std::string error;
    EXPECT_TRUE(ReadOggHeader(kSounds + "/" + file, format, error)) << error;
    EXPECT_EQ(format.frames, entry.at("frames").get<uint64_t>()) << file;
  }
}

TEST(OggFile, WhatIsNotAWholeOggVorbisStreamIsRefusedWithAReason) {
  const std::string source = kSounds + "/music/00_porcelain.ogg";
  const std::vector<uint8_t> good = Bytes(source);
  ASSERT_GT(good.size(), 20000u) << "build the sounds target first";
  const std::string dir = test_support::ScratchPath("ogg");
  std::filesystem::create_directories(dir);

  std::vector<uint8_t> garbage(4096, 0x5A);
  std::vector<uint8_t> headers_only(good.begin(), good.begin() + 3000);
  std::vector<uint8_t> scrambled = good;
  // Inverts every 97th byte from 6000 on, leaving the start intact. The size check above
  // guarantees over 140 changed bytes, and Ogg's page checksums make such changes detectable.
  for (size_t i = 6000; i < scrambled.size(); i += 97) scrambled[i] ^= 0xFF;
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  const Case cases[] = {{"garbage.ogg", &garbage}, {"headers_only.ogg", &headers_only}, {"scrambled.ogg", &scrambled}};
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    Write(path, *c.bytes);
    WavFormat format;
    std::vector<int16_t> samples;
    std::string error;
    const bool header = ReadOggHeader(path, format, error);
    // Samples are read only if the header passes, so error holds the reason from whichever step
    // refused the file.
    const bool whole = header && ReadOggSamples(path, format, samples, error);
    EXPECT_FALSE(whole) << c.name;
    EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(samples.empty()) << c.name;
  }
  WavFormat format;
  std::string error;
  EXPECT_FALSE(ReadOggHeader(dir + "/missing.ogg", format, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
