/*
 * Decodes a stream of one fixed layout in a single forward pass, comparing the predictable parts
 * with expected values and storing the member values. ReadShape wraps Run, which checks the
 * header, library and class records against the caller's shape, then reads the inline members and
 * after them the array bodies. One Cursor carries the position through every step, so the order of
 * calls is the order of the records. The first mismatch ends the pass with false, and out may by
 * then be partly filled.
 */
#include "engine/nrbf/ShapeReader.h"

#include <bit>
#include <cstring>
#include <exception>
#include <type_traits>
#include <vector>

#include "engine/nrbf/Primitives.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Wire.h"

namespace engine::nrbf {
namespace {

using wire::BinaryType;
using wire::RecordType;

// Forward-only view of bytes it does not own; at_ stays within end_ as long as Skip gets no more
// than left(). A failed call may already have moved at_, so a false result must end the parse.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }

  bool Byte(std::uint8_t& out) {
    if (at_ == end_) return false;
    out = *at_++;
    return true;
  }
  bool Expect(std::uint8_t b) { return at_ != end_ && *at_++ == b; }

  template <class T>
  bool LittleEndian(T& out) {
    if (left() < sizeof(T)) return false;
    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    Bits bits = 0;
    // Least significant byte first, whatever the host order: 2C 01 as Int16 gives 0x2C + (0x01 <<
    // 8) = 300. The inner cast widens the byte before the shift, which a 64-bit value needs for
    // shifts up to 56.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(at_[i]) << (8 * i));
    at_ += sizeof(T);
    out = std::bit_cast<T>(bits);
    return true;
  }
  bool ExpectInt32(std::int32_t value) {
    std::int32_t v = 0;
    return LittleEndian(v) && v == value;
  }

  // A length-prefixed string, checked as UTF-8, viewed in place.
  bool String(std::string_view& out) {
    std::uint32_t length = 0;
    // Seven bits per byte, low group first, top bit set while more follow: AC 02 is 0x2C + (2 <<
    // 7) = 300.
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      // A fifth byte may add only three bits, 28 + 3 = 31, so length stays within 0x7FFFFFFF. The
      // mask includes the continuation bit, so the loop cannot reach a sixth byte.
      if (i == 4 && (b & 0xF8) != 0) return false;
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (length > left()) return false;
    out = std::string_view(reinterpret_cast<const char*>(at_), length);
    at_ += length;
    return detail::IsValidUtf8(out);
  }
  bool ExpectString(std::string_view text) {
    std::string_view s;
    return String(s) && s == text;
  }

  const std::uint8_t* at() const { return at_; }
  void Skip(std::size_t n) { at_ += n; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// The fixed-size value types this reader takes; Char and Decimal (variable-size) are left to Read.
template <class F>
bool WithType(PrimitiveType type, F&& f) {
  // The argument given to f only carries a C++ type; the callers take its decltype and ignore the
  // value. A type without a case, such as TimeSpan or DateTime, yields false without calling f.
  switch (type) {
    case PrimitiveType::Boolean: return f(bool{});
    case PrimitiveType::Byte: return f(std::uint8_t{});
    case PrimitiveType::SByte: return f(std::int8_t{});
    case PrimitiveType::Int16: return f(std::int16_t{});
    case PrimitiveType::UInt16: return f(std::uint16_t{});
    case PrimitiveType::Int32: return f(std::int32_t{});
    case PrimitiveType::UInt32: return f(std::uint32_t{});
    case PrimitiveType::Int64: return f(std::int64_t{});
    case PrimitiveType::UInt64: return f(std::uint64_t{});
    case PrimitiveType::Single: return f(float{});
    case PrimitiveType::Double: return f(double{});
    default: return false;
  }
}

template <class T>
bool Scalar(Cursor& c, Value& out) {
  if constexpr (std::is_same_v<T, bool>) {
    std::uint8_t b = 0;
    if (!c.Byte(b)) return false;
    out = b != 0;
  } else {
    T v{};
    if (!c.LittleEndian(v)) return false;
    out = v;
  }
  return true;
}

template <class T>
bool Elements(Cursor& c, std::int32_t length, Value& out) {
  const std::size_t n = static_cast<std::size_t>(length);
  // Dividing avoids an overflow in n * sizeof(T): with 10 bytes left and 4-byte elements the limit
  // is 2, so a length of 3 is refused.
  if (n > c.left() / sizeof(T)) return false;  // before anything is allocated
  std::vector<T>& v = out.emplace<std::vector<T>>(n);
  // std::vector<bool> has no data() to copy into, so its elements, which start false, are set one
  // at a time; any non-zero byte counts as true.
  if constexpr (std::is_same_v<T, bool>) {
    const std::uint8_t* from = c.at();
    for (std::size_t i = 0; i < n; ++i)
      if (from[i] != 0) v[i] = true;
  } else if constexpr (std::endian::native == std::endian::little) {
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (n > 0) std::memcpy(v.data(), c.at(), n * sizeof(T));
  } else {
    Cursor each(std::span<const std::uint8_t>(c.at(), n * sizeof(T)));
    for (T& e : v) each.LittleEndian(e);
  }
  c.Skip(n * sizeof(T));
  return true;
}

bool Run(std::span<const std::uint8_t> bytes, std::string_view class_name, std::span<const MemberShape> members,
         std::span<Value> out, std::string_view& library_name) {
  // Each member needs its own slot in out; shapes above 127 members are declined before any byte
  // is read.
  if (out.size() < members.size() || members.size() > 0x7F) return false;
  constexpr std::int32_t kRoot = 1, kLibrary = 2, kFirstArray = 3;
  Cursor c(bytes);
  std::int32_t header_id = 0;
  if (!c.Expect(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) || !c.ExpectInt32(kRoot) ||
      !c.LittleEndian(header_id) || !c.ExpectInt32(wire::kMajorVersion) || !c.ExpectInt32(wire::kMinorVersion))
    return false;
  if (!c.Expect(static_cast<std::uint8_t>(RecordType::BinaryLibrary)) || !c.ExpectInt32(kLibrary) ||
      !c.String(library_name))
    return false;
  if (!c.Expect(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes)) || !c.ExpectInt32(kRoot) ||
      !c.ExpectString(class_name) || !c.ExpectInt32(static_cast<std::int32_t>(members.size())))
    return false;
  for (const MemberShape& m : members)
    if (!c.ExpectString(m.name)) return false;
  for (const MemberShape& m : members)
    if (!c.Expect(static_cast<std::uint8_t>(m.array ? BinaryType::PrimitiveArray : BinaryType::Primitive))) return false;
  for (const MemberShape& m : members)
    if (!c.Expect(static_cast<std::uint8_t>(m.type))) return false;
  if (!c.ExpectInt32(kLibrary)) return false;

  // Ids count the arrays, not all members: for members int, int[], float[] the references must be
  // 3 and 4.
  std::int32_t next = kFirstArray;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberShape& m = members[i];
    if (m.array) {
      if (!c.Expect(static_cast<std::uint8_t>(RecordType::MemberReference)) || !c.ExpectInt32(next++)) return false;
    } else if (!WithType(m.type, [&](auto t) { return Scalar<decltype(t)>(c, out[i]); })) {
      return false;
    }
  }
  // Array bodies come after all the member values, so the count restarts to pair each body with
  // the id its reference used.
  next = kFirstArray;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const MemberShape& m = members[i];
    if (!m.array) continue;
    std::int32_t length = 0;
    if (!c.Expect(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive)) || !c.ExpectInt32(next++) ||
        !c.LittleEndian(length) || length < 0 || !c.Expect(static_cast<std::uint8_t>(m.type)))
      return false;
    if (!WithType(m.type, [&](auto t) { return Elements<decltype(t)>(c, length, out[i]); })) return false;
  }
  return c.Expect(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

}  // namespace

bool ReadShape(std::span<const std::uint8_t> bytes, std::string_view class_name, std::span<const MemberShape> members,
               std::span<Value> out, std::string_view& library_name) {
  try {
    return Run(bytes, class_name, members, out, library_name);
  } catch (const std::exception&) {
    return false;  // out of memory: Read will say so
  }
}

}  // namespace engine::nrbf
