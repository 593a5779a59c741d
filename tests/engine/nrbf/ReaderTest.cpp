// What the reader accepts: BinaryFormatter's own output, and the other layouts a valid stream may take.
#include <gtest/gtest.h>

#include "engine/nrbf/Reader.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace nrbf = engine::nrbf;
using namespace nrbf_test;

namespace {

// Looks a member up by name and checks its type. Both failures are non-fatal: the test runs on
// with a default-constructed T, and the message gives the name and, for a wrong type, the type
// found. The reference points into the record or at a static that lives on, so the record must
// outlive it.
template <class T>
const T& MemberAs(const nrbf::ClassRecord& record, std::string_view name) {
  const nrbf::Value* value = record.Find(name);
  EXPECT_NE(value, nullptr) << name;
  static const T empty{};
  // Leaving here keeps the failure message below from dereferencing a null value through TypeName.
  if (!value) return empty;
  const T* typed = std::get_if<T>(value);
  EXPECT_NE(typed, nullptr) << name << " is " << nrbf::TypeName(*value);
  return typed ? *typed : empty;
}

// On a refused stream this records the reader's error and hands back an empty record, so a test
// that indexes members has to assert their count first.
nrbf::ClassRecord ReadOk(const std::vector<std::uint8_t>& bytes) {
  nrbf::ReadResult result = nrbf::Read(bytes);
  EXPECT_TRUE(result.root.has_value()) << result.error;
  return result.root.value_or(nrbf::ClassRecord{});
}

// One member whose value sits inline and one that needs a record. The class tests below share it;
// those that call ClassInfo without MemberTypes use only the names.
const std::vector<MemberDecl> kTwoMembers = {{"count", bt::kPrimitive, pt::kInt32},
                                             {"list", bt::kPrimitiveArray, pt::kInt32}};

}  // namespace

TEST(NrbfReaderFixtures, DecodesWhatBinaryFormatterWrote) {
  const nrbf::ClassRecord fresh = ReadOk(ReadFileBytes(SharedSave("a_fresh_new_game", ".vyk")));
  const nrbf::ClassRecord shortl = ReadOk(ReadFileBytes(SharedSave("d_short_lists", ".vyk")));

  // Both files must give the same class name, library and member order; only the values differ.
  for (const nrbf::ClassRecord* r : {&fresh, &shortl}) {
    EXPECT_EQ(r->name, "GameData");
    EXPECT_EQ(r->library_name, "PorcelainGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    std::vector<std::string> names;
    for (const auto& m : r->members) names.push_back(m.name);
    EXPECT_EQ(names, (std::vector<std::string>{"events_done", "index_room", "pos", "look_dir", "events_value",
                                               "item_index", "playTime", "postprocess"}));
  }

  EXPECT_EQ(MemberAs<std::vector<bool>>(fresh, "events_done"), std::vector<bool>(60, false));
  EXPECT_EQ(MemberAs<std::int32_t>(fresh, "index_room"), 2);
  // A zero-length array has to come back as an empty vector. Had it been read as Null, MemberAs
  // would fail on the type even though its fallback is also empty.
  EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(fresh, "item_index"), std::vector<std::int32_t>{});
  EXPECT_EQ(MemberAs<bool>(fresh, "postprocess"), true);

  EXPECT_EQ(MemberAs<std::vector<bool>>(shortl, "events_done"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(MemberAs<std::int32_t>(shortl, "index_room"), 4);
  EXPECT_EQ(MemberAs<std::int32_t>(shortl, "pos"), 3);
  EXPECT_EQ(MemberAs<std::vector<float>>(shortl, "look_dir"), (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(shortl, "events_value"), (std::vector<std::int32_t>{5, 0}));
  EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(shortl, "item_index"), (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(shortl, "playTime"), (std::vector<std::int32_t>{0, 12, 7}));
  EXPECT_EQ(MemberAs<bool>(shortl, "postprocess"), false);
}

TEST(NrbfReader, ResolvesAnyObjectIdsInAnyOrder) {
  // Root 1000, library 42, one array before the class and two after it, in reverse order of use.
  const std::vector<MemberDecl> members = {{"a", bt::kPrimitiveArray, pt::kInt32},
                                           {"n", bt::kPrimitive, pt::kInt32},
                                           {"b", bt::kPrimitiveArray, pt::kBoolean},
                                           {"c", bt::kPrimitiveArray, pt::kSingle}};
  StreamBuilder s;
  // The root is whatever id the header names, here 1000. The array with id -5 precedes the class,
  // so its reference points backwards and its id is negative.
  s.Header(1000).Library(42).Int32Array(-5, {9, 8});
  // The 3 is written bare because n is an inline primitive. References 77 and 12 point forwards to
  // arrays not yet written, so they can only be resolved later in the stream.
  s.Class(1000, "Thing", members, 42).Reference(-5).Int32(3).Reference(77).Reference(12);
  // Array 12 comes first though member b, which is filled from 77, is declared before c. Matching
  // arrays to members by position instead of by id would swap them and fail on type.
  s.SingleArray(12, {0.5f}).BoolArray(77, {true}).End();

  const nrbf::ClassRecord r = ReadOk(s.bytes);
  EXPECT_EQ(r.name, "Thing");
  EXPECT_EQ(r.library_name, "Lib, Version=0.0.0.0");
  EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(r, "a"), (std::vector<std::int32_t>{9, 8}));
  EXPECT_EQ(MemberAs<std::int32_t>(r, "n"), 3);
  EXPECT_EQ(MemberAs<std::vector<bool>>(r, "b"), std::vector<bool>{true});
  EXPECT_EQ(MemberAs<std::vector<float>>(r, "c"), std::vector<float>{0.5f});
}

TEST(NrbfReader, KeepsMembersInStreamOrderWhateverTheyAre) {
  const std::vector<MemberDecl> members = {{"list", bt::kPrimitiveArray, pt::kInt32}, {"flag", bt::kPrimitive, pt::kBoolean}};
  StreamBuilder s;
  // The flag is a single raw byte straight after the reference to list; the array itself follows
  // only once all member values are written.
  s.Header(1).Library(2).Class(1, "C", members, 2).Reference(3).Byte(1).Int32Array(3, {4}).End();
  const nrbf::ClassRecord r = ReadOk(s.bytes);
  ASSERT_EQ(r.members.size(), 2u);
  EXPECT_EQ(r.members[0].name, "list");
  EXPECT_EQ(r.members[1].name, "flag");
  // Looking up a name the class does not have yields a null pointer.
  EXPECT_EQ(r.Find("count"), nullptr);
  EXPECT_EQ(MemberAs<bool>(r, "flag"), true);
}

TEST(NrbfReader, AcceptsNullArraysAndRunsOfNulls) {
  const std::vector<MemberDecl> members = {{"a", bt::kPrimitiveArray, pt::kInt32}, {"b", bt::kPrimitiveArray, pt::kInt32},
                                           {"c", bt::kPrimitiveArray, pt::kInt32}, {"d", bt::kString},
                                           {"e", bt::kObject},                     {"n", bt::kPrimitive, pt::kInt32}};
  StreamBuilder s;
  s.Header(1).Library(2).Class(1, "C", members, 2);
  // One null fills a, a run with a one-byte count of 2 fills b and c, and a run with a four-byte
  // count of 2 fills d and e. A run may thus span members of different declared types. The last 5
  // is n, which would be misread if any run were counted wrongly.
  s.Null().Byte(rec::kNullMultiple256).Byte(2).Byte(rec::kNullMultiple).Int32(2).Int32(5).End();
  const nrbf::ClassRecord r = ReadOk(s.bytes);
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    EXPECT_TRUE(std::holds_alternative<nrbf::Null>(*r.Find(name))) << name;
  }
  EXPECT_EQ(MemberAs<std::int32_t>(r, "n"), 5);
}

TEST(NrbfReader, IgnoresBytesAfterMessageEnd) {
  std::vector<std::uint8_t> bytes = ReadFileBytes(SharedSave("d_short_lists", ".vyk"));
  const nrbf::ClassRecord plain = ReadOk(bytes);
  // Three of these bytes, 0x00, 0x05 and 0x0B, are also record codes (header, typed class, message
  // end), so a reader that carried on past the end could take them for records.
  for (std::uint8_t b : {0x00, 0x05, 0xFF, 0x0B}) bytes.push_back(b);
  const nrbf::ClassRecord padded = ReadOk(bytes);
  ASSERT_EQ(padded.members.size(), plain.members.size());
  for (std::size_t i = 0; i < plain.members.size(); ++i) EXPECT_EQ(padded.members[i].value, plain.members[i].value);
}

TEST(NrbfReader, ReadsValuesWrittenInsideTheMemberList) {
  // Inline array and string records, a boxed primitive in an Object member, a string shared by reference,
  // and a library record written just before the value that needs it.
  const std::vector<MemberDecl> members = {{"arr", bt::kPrimitiveArray, pt::kInt16}, {"name", bt::kString},
                                           {"boxed", bt::kObject},                   {"again", bt::kString},
                                           {"any_array", bt::kObject}};
  StreamBuilder s;
  s.Header(1).Library(2).Class(1, "C", members, 2);
  // The element bytes are little-endian pairs: FF FF is -1 and 02 00 is 2.
  s.ArrayHeader(3, 2, pt::kInt16).Byte(0xFF).Byte(0xFF).Byte(0x02).Byte(0x00);
  s.ObjectString(4, "h\xC3\xA9llo");
  // The library record fills no member: the typed double after it is still the value of boxed.
  s.Library(9, "Other").Byte(rec::kMemberPrimitiveTyped).Byte(pt::kDouble);
  // Little-endian bytes of 0x3FF8000000000000.
  for (std::uint8_t b : {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}) s.Byte(b);  // 1.5
  // The string with id 4 now serves both name and again, and array 3 serves arr as well as
  // any_array, whose declared type is only Object.
  s.Reference(4).Reference(3).End();

  const nrbf::ClassRecord r = ReadOk(s.bytes);
  EXPECT_EQ(MemberAs<std::vector<std::int16_t>>(r, "arr"), (std::vector<std::int16_t>{-1, 2}));
  EXPECT_EQ(MemberAs<std::string>(r, "name"), "h\xC3\xA9llo");
  EXPECT_EQ(MemberAs<double>(r, "boxed"), 1.5);
  EXPECT_EQ(MemberAs<std::string>(r, "again"), "h\xC3\xA9llo");
  EXPECT_EQ(MemberAs<std::vector<std::int16_t>>(r, "any_array"), (std::vector<std::int16_t>{-1, 2}));
}

TEST(NrbfReader, ReadsClassWithIdSystemClassesAndClassesWithoutTypes) {
  {  // The root reuses the metadata of an earlier instance of its class.
    StreamBuilder s;
    // The first instance, id 1, is not the root: the header names 5. Its values, 1 and null,
    // differ from the root's so that mixing up the two would show.
    s.Header(5).Library(2).Class(1, "C", kTwoMembers, 2).Int32(1).Null();
    // This record holds only its own id and the id of the class to copy from; the values follow at
    // once, in the member order of class 1.
    s.ClassWithId(5, 1).Int32(2).Reference(6).Int32Array(6, {3}).End();
    const nrbf::ClassRecord r = ReadOk(s.bytes);
    EXPECT_EQ(r.name, "C");
    EXPECT_EQ(MemberAs<std::int32_t>(r, "count"), 2);
    EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(r, "list"), std::vector<std::int32_t>{3});
  }
  {  // A system class has no library.
    StreamBuilder s;
    s.Header(1).SystemClass(1, "System.Thing", kTwoMembers).Int32(8).Reference(2).Int32Array(2, {}).End();
    const nrbf::ClassRecord r = ReadOk(s.bytes);
    EXPECT_EQ(r.library_name, "");
    EXPECT_EQ(MemberAs<std::int32_t>(r, "count"), 8);
    EXPECT_TRUE(MemberAs<std::vector<std::int32_t>>(r, "list").empty());
  }
  {  // Without member types every value is a record of its own.
    StreamBuilder s;
    // ClassInfo is written without MemberTypes, and the trailing 2 is the library id that closes
    // this record.
    s.Header(1).Library(2).Byte(rec::kClassWithMembers).ClassInfo(1, "C", kTwoMembers).Int32(2);
    // With no declared type, the integer must carry its own: a typed-primitive record code, the
    // type byte, then the 6.
    s.Byte(rec::kMemberPrimitiveTyped).Byte(pt::kInt32).Int32(6).Reference(3).Int32Array(3, {1, 2}).End();
    const nrbf::ClassRecord r = ReadOk(s.bytes);
    EXPECT_EQ(MemberAs<std::int32_t>(r, "count"), 6);
    EXPECT_EQ(MemberAs<std::vector<std::int32_t>>(r, "list"), (std::vector<std::int32_t>{1, 2}));
  }
  {
    StreamBuilder s;
    // This kind of class record has neither member types nor a library id, so the first value
    // comes right after the names.
    s.Header(1).Byte(rec::kSystemClassWithMembers).ClassInfo(1, "S", kTwoMembers);
    // The types in kTwoMembers never reach the stream here, so count may be null and list a
    // boolean.
    s.Null().Byte(rec::kMemberPrimitiveTyped).Byte(pt::kBoolean).Byte(1).End();
    const nrbf::ClassRecord r = ReadOk(s.bytes);
    EXPECT_TRUE(std::holds_alternative<nrbf::Null>(*r.Find("count")));
    EXPECT_EQ(MemberAs<bool>(r, "list"), true);
  }
}
