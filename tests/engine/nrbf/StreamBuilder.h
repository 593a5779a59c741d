/*
 * Builds binary streams byte by byte for the tests and loads saved ones from disk. Every builder
 * call appends to one byte vector and returns the builder, so calls chain, and the record calls
 * are put together from the few that write bytes, integers and strings. Nothing is validated: ids,
 * counts and order are up to the caller, which lets a test build unusual layouts. After a class
 * record the caller writes one value per member in declaration order, then any referenced records,
 * then the end record.
 */
#pragma once
// Hand-made streams for the reader's tests: each call appends one record or field, little-endian, so a
// test reads like the layout it builds.
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

namespace rec {
// Codes that open a record; the reader tells from this byte what follows.
constexpr std::uint8_t kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
                       kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kObjectString = 6,
                       kBinaryArray = 7, kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10,
                       kMessageEnd = 11, kLibrary = 12, kNullMultiple256 = 13, kNullMultiple = 14,
                       kArraySinglePrimitive = 15, kArraySingleObject = 16, kMethodCall = 21;
}  // namespace rec

namespace bt {
// How a member is declared. A kPrimitive value follows inline with no record code, while the other
// kinds hold a record, such as a reference, a null or the value itself.
constexpr std::uint8_t kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4, kPrimitiveArray = 7;
}  // namespace bt

namespace pt {
constexpr std::uint8_t kBoolean = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6, kInt16 = 7, kInt32 = 8,
                       kInt64 = 9, kSByte = 10, kSingle = 11, kTimeSpan = 12, kUInt16 = 14, kString = 18, kNone = 0;
}  // namespace pt

// Which of the last two fields counts depends on binary_type; MemberTypes ignores the one that
// does not apply.
struct MemberDecl {
  std::string name;
  std::uint8_t binary_type;
  std::uint8_t primitive_type = pt::kNone;  // for primitive and primitive-array members
  std::string class_name = {};              // for class members
};

class StreamBuilder {
 public:
  StreamBuilder& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  StreamBuilder& Int32(std::int32_t v) {
    // Lowest byte first, shifting the unsigned form: -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& Single(float f) {
    // Writes the bit pattern, not a converted number: 0.5f is 0x3F000000 and goes out as 00 00 00
    // 3F.
    return Int32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(f)));
  }
  StreamBuilder& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The length prefix counts bytes, not characters, in groups of seven bits, lowest first, with
  // the high bit set while more follow. A length of 300 gives AC 02. The loop body runs at least
  // once, so an empty text still writes a 0.
  StreamBuilder& String(std::string_view text) {
    auto n = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      Byte(n ? (b | 0x80) : b);
    } while (n);
    return Raw(text);
  }

  StreamBuilder& Header(std::int32_t root_id, std::int32_t major = 1, std::int32_t minor = 0) {
    return Byte(rec::kHeader).Int32(root_id).Int32(-1).Int32(major).Int32(minor);
  }
  StreamBuilder& Library(std::int32_t id, std::string_view name = "Lib, Version=0.0.0.0") {
    return Byte(rec::kLibrary).Int32(id).String(name);
  }
  StreamBuilder& ClassInfo(std::int32_t id, std::string_view name, const std::vector<MemberDecl>& members) {
    // Only ids, count and names go out here; types are left to MemberTypes, as some class records
    // have none.
    Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) String(m.name);
    return *this;
  }
  // Two passes, because all the type bytes come before any of the details. For an Int32 and an
  // Int32 array this gives 00 07 08 08. String and Object members add no detail.
  StreamBuilder& MemberTypes(const std::vector<MemberDecl>& members) {
    for (const auto& m : members) Byte(m.binary_type);
    for (const auto& m : members) {
      if (m.binary_type == bt::kPrimitive || m.binary_type == bt::kPrimitiveArray) Byte(m.primitive_type);
      if (m.binary_type == bt::kSystemClass) String(m.class_name);
      // The library id is fixed at 2, so a stream with such members should define its library
      // under that id.
      if (m.binary_type == bt::kClass) String(m.class_name).Int32(2);
    }
    return *this;
  }
  // ClassWithMembersAndTypes; the member values follow with the calls after it.
  StreamBuilder& Class(std::int32_t id, std::string_view name, const std::vector<MemberDecl>& members,
                       std::int32_t library_id) {
    Byte(rec::kClassWithMembersAndTypes).ClassInfo(id, name, members).MemberTypes(members);
    // The library id comes last, after the member types.
    return Int32(library_id);
  }
  StreamBuilder& SystemClass(std::int32_t id, std::string_view name, const std::vector<MemberDecl>& members) {
    Byte(rec::kSystemClassWithMembersAndTypes).ClassInfo(id, name, members);
    return MemberTypes(members);
  }
  // metadata_id is the object id of an earlier class record whose names and types are reused.
  StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadata_id) {
    return Byte(rec::kClassWithId).Int32(id).Int32(metadata_id);
  }
  StreamBuilder& Reference(std::int32_t id) { return Byte(rec::kMemberReference).Int32(id); }
  StreamBuilder& Null() { return Byte(rec::kObjectNull); }
  StreamBuilder& ObjectString(std::int32_t id, std::string_view text) {
    return Byte(rec::kObjectString).Int32(id).String(text);
  }
  // The caller must append exactly length elements of the given type; a different number shifts
  // everything after them.
  StreamBuilder& ArrayHeader(std::int32_t id, std::int32_t length, std::uint8_t element) {
    return Byte(rec::kArraySinglePrimitive).Int32(id).Int32(length).Byte(element);
  }
  StreamBuilder& Int32Array(std::int32_t id, const std::vector<std::int32_t>& values) {
    ArrayHeader(id, static_cast<std::int32_t>(values.size()), pt::kInt32);
    for (auto v : values) Int32(v);
    return *this;
  }
  StreamBuilder& BoolArray(std::int32_t id, const std::vector<bool>& values) {
    ArrayHeader(id, static_cast<std::int32_t>(values.size()), pt::kBoolean);
    for (bool v : values) Byte(v ? 1 : 0);
    return *this;
  }
  StreamBuilder& SingleArray(std::int32_t id, const std::vector<float>& values) {
    ArrayHeader(id, static_cast<std::int32_t>(values.size()), pt::kSingle);
    for (float v : values) Single(v);
    return *this;
  }
  StreamBuilder& End() { return Byte(rec::kMessageEnd); }

  std::vector<std::uint8_t> bytes;
};

// Binary mode keeps newline bytes as they are. A file that cannot be opened gives an empty vector,
// not an error.
inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build must define the directory macro.
inline std::string SharedSave(const std::string& stem, const std::string& ext) {
  return std::string(PORCELAIN_SHARED_FIXTURES_DIR) + "/saves/" + stem + ext;
}

}  // namespace nrbf_test
