// The writer lays a record out exactly as BinaryFormatter does, and everything it writes reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace nrbf = engine::nrbf;
using namespace nrbf_test;

namespace {

// Builds a record with the class, library and member names of the game's saves. The order of the
// members below matters, since the result is compared with whole files byte for byte.
nrbf::ClassRecord SaveRecord(std::vector<bool> flags, std::int32_t room, std::int32_t pos, std::vector<float> look,
                             std::vector<std::int32_t> values, std::vector<std::int32_t> items,
                             std::vector<std::int32_t> time, bool post) {
  nrbf::ClassRecord r;
  r.name = "GameData";
  r.library_name = "PorcelainGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  r.members = {{"events_done", std::move(flags)}, {"index_room", room},          {"pos", pos},
               {"look_dir", std::move(look)},     {"events_value", std::move(values)},
               {"item_index", std::move(items)},  {"playTime", std::move(time)}, {"postprocess", post}};
  return r;
}

}  // namespace

TEST(NrbfWriter, MatchesBinaryFormatterByteForByte) {
  const nrbf::WriteResult fresh =
      nrbf::Write(SaveRecord(std::vector<bool>(60, false), 2, 0, {0, 0}, {0, 0}, {}, {0, 0, 0}, true));
  const nrbf::WriteResult shortl =
      nrbf::Write(SaveRecord({true, false, true}, 4, 3, {0, 1}, {5, 0}, {2, 5}, {0, 12, 7}, false));
  // Checked first so that a refused record shows its reason instead of a long byte mismatch.
  ASSERT_EQ(fresh.error, "");
  ASSERT_EQ(shortl.error, "");
  EXPECT_EQ(fresh.bytes, ReadFileBytes(SharedSave("a_fresh_new_game", ".vyk")));
  EXPECT_EQ(shortl.bytes, ReadFileBytes(SharedSave("d_short_lists", ".vyk")));
}

TEST(NrbfWriter, EveryPrimitiveTypeReadsBack) {
  nrbf::ClassRecord r;
  r.name = "Ns.AllTypes";
  r.library_name = "Lib";
  // Values sit at the edges of their types: integer minimums and maximums, an infinity and a
  // subnormal double. The characters take one, two and three bytes in UTF-8. Decimals are held as
  // text, so -12.50 must keep its trailing zero, and the longest one is 2^96 - 1, the largest a
  // Decimal can hold. An empty array is included too.
  r.members = {
      {"b", true},
      {"u8", std::uint8_t{250}},
      {"i8", std::int8_t{-100}},
      {"c1", u'A'},
      {"c2", u'\u00E9'},
      {"c3", u'\u20AC'},
      {"i16", std::int16_t{-30000}},
      {"u16", std::uint16_t{65000}},
      {"i32", std::numeric_limits<std::int32_t>::min()},
      {"u32", std::numeric_limits<std::uint32_t>::max()},
      {"i64", std::numeric_limits<std::int64_t>::min()},
      {"u64", std::numeric_limits<std::uint64_t>::max()},
      {"f", -0.0f},
      {"finf", std::numeric_limits<float>::infinity()},
      {"d", 1e-310},
      {"dec", nrbf::Decimal{"-12.50"}},
      {"ab", std::vector<bool>{true, false}},
      {"au8", std::vector<std::uint8_t>{0, 255}},
      {"ai8", std::vector<std::int8_t>{-128, 127}},
      {"ac", std::vector<char16_t>{u'x', u'\u00FF', u'\uFFFD'}},
      {"ai16", std::vector<std::int16_t>{-1}},
      {"au16", std::vector<std::uint16_t>{1}},
      {"ai32", std::vector<std::int32_t>{}},
      {"au32", std::vector<std::uint32_t>{7}},
      {"ai64", std::vector<std::int64_t>{-2}},
      {"au64", std::vector<std::uint64_t>{3}},
      {"af", std::vector<float>{1.25f}},
      {"ad", std::vector<double>{-2.5}},
      {"adec", std::vector<nrbf::Decimal>{{"0"}, {"79228162514264337593543950335"}}},
  };
  const nrbf::WriteResult written = nrbf::Write(r);
  ASSERT_EQ(written.error, "");
  const nrbf::ReadResult read = nrbf::Read(written.bytes);
  ASSERT_TRUE(read.root) << read.error;
  EXPECT_EQ(read.root->name, r.name);
  EXPECT_EQ(read.root->library_name, r.library_name);
  // Fatal on a mismatch, because the loop indexes both lists by the same position.
  ASSERT_EQ(read.root->members.size(), r.members.size());
  for (std::size_t i = 0; i < r.members.size(); ++i) {
    EXPECT_EQ(read.root->members[i].name, r.members[i].name);
    // The comparison covers the type held as well as the number, so a uint8 read back as another
    // integer type fails.
    EXPECT_EQ(read.root->members[i].value, r.members[i].value) << r.members[i].name;
  }
  // Needed because -0.0f == 0.0f: the comparison above would pass even if the sign were lost.
  EXPECT_TRUE(std::signbit(std::get<float>(*read.root->Find("f"))));
}

TEST(NrbfWriter, SystemClassHasNoLibraryRecord) {
  nrbf::ClassRecord r;
  // library_name stays empty, and that is what makes the writer choose the system class record.
  r.name = "System.Pair";
  r.members = {{"n", std::int32_t{5}}, {"list", std::vector<std::int32_t>{1}}};
  const nrbf::WriteResult written = nrbf::Write(r);
  ASSERT_EQ(written.error, "");
  StreamBuilder expected;
  expected.Header(1).SystemClass(1, "System.Pair", {{"n", bt::kPrimitive, pt::kInt32}, {"list", bt::kPrimitiveArray, pt::kInt32}});
  // The 5 is inline, while the list is only a reference to id 2, with its array written after the
  // class. The root takes id 1 and the array the next one.
  expected.Int32(5).Reference(2).Int32Array(2, {1}).End();
  EXPECT_EQ(written.bytes, expected.bytes);
}

TEST(NrbfWriter, RefusesWhatItCannotLayOut) {
  // Each value is paired with a piece of the expected message. The two characters are halves of
  // surrogate pairs, which stand for no character alone; in the array a single bad element after a
  // good one is enough to refuse the whole record. The decimal fails on its comma.
  const std::vector<std::pair<nrbf::Value, const char*>> cases = {
      {nrbf::Null{}, "is null"},
      {std::string("text"), "is a string"},
      {u'\xD800', "no encoding"},
      {std::vector<char16_t>{u'a', u'\xDC00'}, "no encoding"},
      {nrbf::Decimal{"1,5"}, "no encoding"},
  };
  for (const auto& [value, reason] : cases) {
    nrbf::ClassRecord r;
    r.name = "C";
    r.library_name = "Lib";
    r.members = {{"m", value}};
    const nrbf::WriteResult written = nrbf::Write(r);
    // A refusal must leave no partial stream behind, only the message.
    EXPECT_TRUE(written.bytes.empty()) << nrbf::TypeName(value);
    // Searches for the fragment, so the rest of the wording may change freely.
    EXPECT_NE(written.error.find(reason), std::string::npos) << written.error;
  }
}
