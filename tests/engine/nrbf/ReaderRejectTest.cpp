// What the reader refuses, and that refusing never costs a large allocation.
#include <gtest/gtest.h>

#include <functional>

#include "engine/nrbf/Reader.h"
#include "tests/engine/nrbf/AllocationProbe.h"
#include "tests/engine/nrbf/StreamBuilder.h"

namespace nrbf = engine::nrbf;
using namespace nrbf_test;

namespace {

// Every stream built on this pair has to write its values in the same order: four raw bytes for
// count, then one record for list, which may be a null, a reference or the wrong kind of record
// that a case wants refused.
const std::vector<MemberDecl> kTwoMembers = {{"count", bt::kPrimitive, pt::kInt32},
                                             {"list", bt::kPrimitiveArray, pt::kInt32}};

// Header, library and the class record of a root with the two members above, values not yet written.
StreamBuilder Prefix() {
  // Object id 1 is both the root named by the header and the class record, and 2 is the library
  // that the class names. A case goes on with the value of count, usually Int32(1), and then with
  // its own fault in place of list or after it.
  StreamBuilder s;
  s.Header(1).Library(2).Class(1, "C", kTwoMembers, 2);
  return s;
}

// build gets an empty builder and may append to it or replace it whole with Prefix(). reason is
// searched for inside the error, so it should be a piece that no other refusal shares; otherwise a
// stream refused for the wrong cause would still pass.
struct RejectCase {
  const char* label;
  std::function<void(StreamBuilder&)> build;
  const char* reason;  // a piece of the expected error
};

}  // namespace

// Several streams stop right after their fault, without End(). The expected reason then also shows
// that the reader reports the fault itself and not the missing end of the stream.
TEST(NrbfReaderRejects, MalformedAndUnsupportedStreams) {
  const std::vector<RejectCase> cases = {
      {"empty stream", [](StreamBuilder&) {}, "ends inside the stream header"},
      {"no header", [](StreamBuilder& s) { s.Library(2).End(); }, "does not start with a serialization header"},
      {"unknown version", [](StreamBuilder& s) { s.Header(1, 2, 0).End(); }, "unsupported format version 2.0"},
      {"no MessageEnd", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(3).Int32Array(3, {}); },
       "ends before its MessageEnd"},
      {"missing root", [](StreamBuilder& s) { s.Header(9).Library(2).Int32Array(3, {}).End(); },
       "root object 9 is not in the stream"},
      {"root is an array", [](StreamBuilder& s) { s.Header(3).Int32Array(3, {1}).End(); },
       "root object is not a class instance"},
      {"unknown record type", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Byte(0x30).End(); },
       "unknown record type 48"},
      {"BinaryArray", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Byte(rec::kBinaryArray).End(); },
       "BinaryArray"},
      {"object array", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Byte(rec::kArraySingleObject).End(); },
       "arrays of objects"},
      {"method call", [](StreamBuilder& s) { s.Header(1).Byte(rec::kMethodCall).End(); }, "remoting"},
      {"second header", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Header(1).End(); }, "second"},
      {"stray reference", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Reference(1).End(); },
       "outside the members"},
      {"class member",
       [](StreamBuilder& s) {
         // No value follows the class metadata, so the refusal has to come from the declared
         // member type alone.
         s.Header(1).Library(2).Class(1, "C", {{"inner", bt::kClass, pt::kNone, "Inner"}}, 2).End();
       },
       "only primitive members"},
      {"system class member",
       [](StreamBuilder& s) {
         // A system class has its own type code, apart from kClass, so it needs its own case. Here
         // too the stream ends before any value.
         s.Header(1).Library(2).Class(1, "C", {{"when", bt::kSystemClass, pt::kNone, "System.Guid"}}, 2).End();
       },
       "only primitive members"},
      {"object member holding a class",
       [](StreamBuilder& s) {
         // An object member may be followed by different kinds of record, so its declaration is
         // acceptable and the fault shows only when the value arrives.
         s.Header(1).Library(2).Class(1, "C", {{"any", bt::kObject}}, 2);
         // The instance stands inline as the value of "any". Its object id equals the library id
         // 2, yet the expected complaint is about the class instance and not about a repeated id.
         s.Class(2, "Inner", {{"n", bt::kPrimitive, pt::kInt32}}, 2).Int32(0).End();
       },
       "holds a class instance"},
      {"reference to another class",
       [](StreamBuilder& s) {
         // Reference 5 comes before object 5 is defined, so what it points to can be judged only
         // once the later record has been read.
         s.Header(1).Library(2).Class(1, "C", {{"any", bt::kObject}}, 2).Reference(5);
         s.Class(5, "Inner", {{"n", bt::kPrimitive, pt::kInt32}}, 2).Int32(0).End();
       },
       "refers to a class instance"},
      {"reference cycle",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"self", bt::kObject}}, 2).Reference(1).End(); },
       "reference cycle"},
      {"dangling reference", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(8).End(); },
       "refers to object 8, which is not in the stream"},
      {"array of the wrong type", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(3).SingleArray(3, {1}).End(); },
       "declared Int32[] but holds Single[]"},
      {"string for an array", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).ObjectString(3, "x").End(); },
       "declared Int32[] but holds String"},
      {"boxed primitive for an array",
       [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Byte(rec::kMemberPrimitiveTyped).Byte(pt::kInt32).Int32(1).End(); },
       "boxed primitive"},
      {"duplicate array ids",
       [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(3).Int32Array(3, {}).Int32Array(3, {}).End(); },
       "object id 3 is used twice"},
      {"array with the root's id", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().Int32Array(1, {}).End(); },
       "object id 1 is used twice"},
      {"duplicate library ids", [](StreamBuilder& s) { s.Header(1).Library(2).Library(2).End(); },
       "library id 2 is used twice"},
      {"object id 0", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(0).End(); }, "is 0"},
      {"library not defined before the class",
       [](StreamBuilder& s) { s.Header(1).Class(1, "C", kTwoMembers, 2).Int32(1).Null().Library(2).End(); },
       "not defined before it"},
      {"ClassWithId without metadata", [](StreamBuilder& s) { s.Header(1).ClassWithId(1, 7).End(); },
       "no earlier class record"},
      {"duplicate member names",
       [](StreamBuilder& s) {
         // Both members get a value below, which leaves the repeated name as the only fault.
         s.Header(1).Library(2).Class(1, "C", {{"n", bt::kPrimitive, pt::kInt32}, {"n", bt::kPrimitive, pt::kInt32}}, 2);
         s.Int32(1).Int32(2).End();
       },
       "two members are named"},
      {"unknown member type code",
       [](StreamBuilder& s) { s.Header(1).Library(2).Byte(rec::kClassWithMembersAndTypes).ClassInfo(1, "C", kTwoMembers).Byte(9).Byte(0); },
       "unknown member type code 9"},
      {"unknown primitive code",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"n", bt::kPrimitive, 4}}, 2).Int32(0).End(); },
       "unknown primitive type code 4"},
      {"string as a primitive",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"n", bt::kPrimitive, pt::kString}}, 2).End(); },
       "not a primitive value type"},
      {"TimeSpan member",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"t", bt::kPrimitive, pt::kTimeSpan}}, 2).End(); },
       "not supported"},
      {"negative array length", [](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(3).ArrayHeader(3, -1, pt::kInt32).End(); },
       "negative length"},
      {"null run over a primitive",
       [](StreamBuilder& s) {
         // The run of 2 matches the number of members, so its length is fine. It is refused
         // because its second null would fall on n, an Int32 that cannot be null.
         s.Header(1).Library(2).Class(1, "C", {{"a", bt::kObject}, {"n", bt::kPrimitive, pt::kInt32}}, 2);
         // This record holds its count in one byte, while kNullMultiple in the next case takes a
         // four-byte count.
         s.Byte(rec::kNullMultiple256).Byte(2).End();
       },
       "covers a primitive member"},
      {"null run past the last member",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"a", bt::kObject}}, 2).Byte(rec::kNullMultiple).Int32(2).End(); },
       "does not fit the members left"},
      {"zero null run",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"a", bt::kObject}}, 2).Byte(rec::kNullMultiple256).Byte(0).End(); },
       "does not fit"},
      {"invalid UTF-8 in a name", [](StreamBuilder& s) { s.Header(1).Library(2, "\xC0\xAF").End(); }, "not valid UTF-8"},
      {"string length out of range",
       [](StreamBuilder& s) { s.Header(1).Byte(rec::kLibrary).Int32(2).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x7F); },
       "out of range"},
      {"malformed decimal",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"d", bt::kPrimitive, pt::kDecimal}}, 2).String("1e5").End(); },
       "not a decimal number"},
      {"invalid char",
       [](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"c", bt::kPrimitive, pt::kChar}}, 2).Byte(0xF0).End(); },
       "not a UTF-8 encoded UTF-16 character"},
  };
  // The checks are EXPECTs, so one failing case does not hide those after it, and the label tells
  // which case failed.
  for (const RejectCase& c : cases) {
    StreamBuilder s;
    c.build(s);
    const nrbf::ReadResult result = nrbf::Read(s.bytes);
    EXPECT_FALSE(result.root.has_value()) << c.label;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.label << ": " << result.error;
  }
}

// Cuts two whole save files at every possible length, which reaches places inside records that the
// handwritten cases do not.
TEST(NrbfReaderRejects, EveryTruncationOfTheFixtures) {
  for (const char* stem : {"a_fresh_new_game", "d_short_lists"}) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SharedSave(stem, ".vyk"));
    // With a missing or empty fixture the loop below would run zero times and the test would pass
    // without checking anything.
    ASSERT_GT(bytes.size(), 100u) << stem;
    // The whole file must be readable first, or the refusals below would say nothing about the
    // cut.
    ASSERT_TRUE(nrbf::Read(bytes).root.has_value()) << stem;
    // n runs from 0, the empty stream, to size - 1, where just the final byte is gone. Each step
    // reads the prefix from its start, so the work can grow with the square of the fixture's size.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const nrbf::ReadResult result = nrbf::Read(std::span(bytes.data(), n));
      EXPECT_FALSE(result.root.has_value()) << stem << " cut at " << n;
      // Only the presence of an error is checked, because its wording depends on where the cut
      // falls.
      EXPECT_FALSE(result.error.empty()) << stem << " cut at " << n;
    }
  }
}

TEST(NrbfReaderRejects, ForgedLengthsWithoutAllocatingThem) {
  // The largest positive Int32 passes a check for negative lengths. As a count of Int32 elements
  // it would ask for 2147483647 * 4 bytes, almost 8 GiB.
  constexpr std::int32_t kHuge = 0x7FFFFFFF;
  // The string case writes the same number in groups of seven bits: four 0xFF bytes give 28 one
  // bits and 0x07 adds three, 31 in all. The 0x7F ending in the earlier test gives 35 bits and is
  // out of range instead.
  const std::vector<RejectCase> cases = {
      {"array length", [&](StreamBuilder& s) { s = Prefix(); s.Int32(1).Reference(3).ArrayHeader(3, kHuge, pt::kInt32).Int32(1).End(); },
       "ends inside an array's elements"},
      {"bool array length", [&](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().ArrayHeader(3, kHuge, pt::kBoolean).End(); },
       "ends inside an array's elements"},
      {"decimal array length", [&](StreamBuilder& s) { s = Prefix(); s.Int32(1).Null().ArrayHeader(3, kHuge, pt::kDecimal).End(); },
       "ends inside an array's elements"},
      {"string length",
       [&](StreamBuilder& s) { s.Header(1).Byte(rec::kLibrary).Int32(2).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x07).Raw("abc"); },
       "ends inside a library name"},
      {"member count",
       [&](StreamBuilder& s) { s.Header(1).Library(2).Byte(rec::kClassWithMembersAndTypes).Int32(1).String("C").Int32(kHuge).String("a"); },
       "ends inside the member names"},
      {"null run", [&](StreamBuilder& s) { s.Header(1).Library(2).Class(1, "C", {{"a", bt::kObject}}, 2).Byte(rec::kNullMultiple).Int32(kHuge).End(); },
       "does not fit"},
      {"reused metadata multiplying members",
       [&](StreamBuilder& s) {
         // Here no single length is forged. The 500 names are written once, and each later record
         // reuses them by naming object 1 as its metadata.
         std::vector<MemberDecl> many;
         for (int i = 0; i < 500; ++i) many.push_back({"m" + std::to_string(i), bt::kObject});
         s.Header(1).Library(2).Class(1, "C", many, 2).Byte(rec::kNullMultiple).Int32(500);
         // Nine bytes of ClassWithId and five of null run claim 500 members, so 400 records claim
         // 200,000 from 5,600 bytes. The ids run from 2 to 401 without repeating, so the total is
         // what gets refused.
         for (int i = 0; i < 400; ++i) s.ClassWithId(2 + i, 1).Byte(rec::kNullMultiple).Int32(500);
         s.End();
       },
       "more members than a stream of this size can hold"},
  };
  for (const RejectCase& c : cases) {
    StreamBuilder s;
    c.build(s);
    // The probe starts after the stream is built, so the builder's own buffers do not count.
    AllocationProbe probe;
    const nrbf::ReadResult result = nrbf::Read(s.bytes);
    // The mark is taken before the checks, whose failure messages may allocate as well.
    const std::size_t largest = probe.Largest();
    EXPECT_FALSE(result.root.has_value()) << c.label;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.label << ": " << result.error;
    // The limit of 65,536 bytes applies to the largest single request, not to the sum. Even one
    // byte per forged element would ask for about 2 GiB.
    EXPECT_LT(largest, 64u * 1024u) << c.label;
  }
}
