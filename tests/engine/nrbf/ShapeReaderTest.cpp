// The quick reader of the one layout saves have: it takes BinaryFormatter's own files, declines every other
// layout, and never takes a stream the general reader refuses nor reads one differently from it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/ShapeReader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace nrbf = engine::nrbf;
using namespace nrbf_test;

namespace {

using nrbf::PrimitiveType;
constexpr nrbf::MemberShape kShape[8] = {
    {"events_done", PrimitiveType::Boolean, true}, {"index_room", PrimitiveType::Int32, false},
    {"pos", PrimitiveType::Int32, false},          {"look_dir", PrimitiveType::Single, true},
    {"events_value", PrimitiveType::Int32, true},  {"item_index", PrimitiveType::Int32, true},
    {"playTime", PrimitiveType::Int32, true},      {"postprocess", PrimitiveType::Boolean, false}};

struct Shaped {
  bool taken = false;
  std::array<nrbf::Value, 8> values;
  std::string library;
};

Shaped ReadShaped(const std::vector<std::uint8_t>& bytes) {
  Shaped s;
  std::string_view library;
  s.taken = nrbf::ReadShape(bytes, "GameData", kShape, s.values, library);
  if (s.taken) s.library = std::string(library);
  return s;
}

// Whatever the quick reader takes, the general reader takes too, with the same name and member values.
void ExpectAgreement(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  const Shaped shaped = ReadShaped(bytes);
  if (!shaped.taken) return;
  const nrbf::ReadResult general = nrbf::Read(bytes);
  ASSERT_TRUE(general.root.has_value()) << what << ": taken by the quick reader, refused by Read: " << general.error;
  EXPECT_EQ(general.root->name, "GameData") << what;
  EXPECT_EQ(general.root->library_name, shaped.library) << what;
  ASSERT_EQ(general.root->members.size(), 8u) << what;
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(general.root->members[i].name, kShape[i].name) << what;
    EXPECT_TRUE(general.root->members[i].value == shaped.values[i]) << what << ": member " << kShape[i].name;
  }
}

nrbf::ClassRecord Record() {
  nrbf::ClassRecord r;
  r.name = "GameData";
  r.library_name = "PorcelainGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  std::vector<bool> flags(60, false);
  flags[5] = flags[33] = true;
  r.members = {{"events_done", flags},
               {"index_room", std::int32_t{14}},
               {"pos", std::int32_t{3}},
               {"look_dir", std::vector<float>{0.7f, -0.7f}},
               {"events_value", std::vector<std::int32_t>{2, 1}},
               {"item_index", std::vector<std::int32_t>{4, 2, 7}},
               {"playTime", std::vector<std::int32_t>{1, 23, 45}},
               {"postprocess", true}};
  return r;
}

}  // namespace

TEST(NrbfShapeReader, TakesBinaryFormattersFilesAndOurOwnAsTheGeneralReaderReadsThem) {
  for (const char* stem : {"a_fresh_new_game", "d_short_lists"}) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SharedSave(stem, ".vyk"));
    ASSERT_FALSE(bytes.empty()) << stem;
    EXPECT_TRUE(ReadShaped(bytes).taken) << stem;
    ExpectAgreement(bytes, stem);
  }
  const nrbf::WriteResult ours = nrbf::Write(Record());
  ASSERT_TRUE(ours.error.empty()) << ours.error;
  const Shaped shaped = ReadShaped(ours.bytes);
  EXPECT_TRUE(shaped.taken);
  EXPECT_EQ(std::get<std::vector<std::int32_t>>(shaped.values[5]), (std::vector<std::int32_t>{4, 2, 7}));
  ExpectAgreement(ours.bytes, "our own");
}

TEST(NrbfShapeReader, DeclinesOtherLayoutsThatTheGeneralReaderAccepts) {
  nrbf::ClassRecord reordered = Record();
  std::swap(reordered.members[1], reordered.members[2]);
  nrbf::ClassRecord extra = Record();
  extra.members.push_back({"spare", std::int32_t{1}});
  nrbf::ClassRecord system = Record();
  system.library_name.clear();
  for (const nrbf::ClassRecord* r : {&reordered, &extra, &system}) {
    const nrbf::WriteResult w = nrbf::Write(*r);
    ASSERT_TRUE(w.error.empty()) << w.error;
    EXPECT_TRUE(nrbf::Read(w.bytes).root.has_value());
    EXPECT_FALSE(ReadShaped(w.bytes).taken);
  }
}

// Every truncation and every single-byte change of a save: the quick reader takes none that the general
// reader refuses, and reads the ones it takes alike. Most changes are declined and left to the general
// reader; the ones it takes are changed values (a flag, a number, a letter of the library name).
TEST(NrbfShapeReader, NoDamagedStreamIsTakenThatTheGeneralReaderRefusesOrReadsOtherwise) {
  const std::vector<std::uint8_t> good = nrbf::Write(Record()).bytes;
  int taken = 0;
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ReadShaped(cut).taken) << "cut to " << n << " bytes";
  }
  for (size_t at = 0; at < good.size(); ++at) {
    for (const std::uint8_t v : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xC3, 0xFF}) {
      std::vector<std::uint8_t> bytes = good;
      if (bytes[at] == v) continue;
      bytes[at] = v;
      taken += ReadShaped(bytes).taken;
      ExpectAgreement(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(v));
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(taken, 0) << "changed values in the right layout are still read quickly";
}
