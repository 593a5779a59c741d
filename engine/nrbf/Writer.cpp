/*
 * Encodes one ClassRecord as a binary stream in two passes over its members. WriteRecord first
 * refuses names, lengths and member kinds the format cannot hold, then adds up the exact number of
 * bytes, which also finds values without an encoding. Only then does it allocate the buffer and
 * let StreamWriter fill it through a bare pointer. Both passes must therefore agree on every
 * field: a change to what is written needs the same change in the count. The two are compared at
 * the end, and Write turns exceptions into an error text.
 */
#include "engine/nrbf/Writer.h"

#include <bit>
#include <cstring>
#include <exception>
#include <string_view>
#include <type_traits>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Primitives.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Wire.h"

namespace engine::nrbf {
namespace {

using wire::BinaryType;
using wire::RecordType;

// Lets the visitors below tell array members from single values at compile time and name the
// element type.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// Writes into a buffer already sized for the whole stream (see EncodedSize), so no byte is appended one at
// a time and the buffer is allocated once.
class StreamWriter {
 public:
  // Nothing here knows where the buffer ends, so each write must be matched by the same number of
  // bytes in WriteRecord's count.
  explicit StreamWriter(std::uint8_t* out) : at_(out) {}

  void Byte(std::uint8_t b) { *at_++ = b; }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }

  template <class T>
  void LittleEndian(T value) {
    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    // Shifting an unsigned copy of the bits gives the same bytes for signed, floating-point and
    // integer values on any machine: the 32-bit value 1 becomes 01 00 00 00.
    const auto bits = std::bit_cast<Bits>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) at_[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    at_ += sizeof(T);
  }

  void Int32(std::int32_t value) { LittleEndian(value); }

  // The caller has checked that text is no longer than wire::kMaxLength.
  void String(std::string_view text) {
    // The length goes out seven bits at a time, lowest first, with the top bit set while more
    // follow. 300 leaves 44 with the bit set (AC), then 2 (02). An empty string still writes one
    // zero byte, which is why the loop tests at its end.
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t b = length & 0x7F;
      length >>= 7;
      if (length != 0) b |= 0x80;
      Byte(b);
    } while (length != 0);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }

  // One primitive value as it appears inline or as an array element (its encoding was checked when the
  // size was counted).
  template <class T>
  void Primitive(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      Byte(value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, char16_t>) {
      // A char takes a varying number of bytes, so the cursor moves by the encoded length and not
      // by sizeof(T).
      std::string utf8;
      detail::AppendUtf8(value, utf8);
      std::memcpy(at_, utf8.data(), utf8.size());
      at_ += utf8.size();
    } else if constexpr (std::is_same_v<T, Decimal>) {
      String(value.text);
    } else {
      LittleEndian(value);
    }
  }

  // A whole array of elements; fixed-size little-endian elements go in one copy on a little-endian machine.
  template <class T>
  void Elements(const std::vector<T>& values) {
    // bool is kept out because std::vector<bool> has no contiguous array to copy, and char16_t
    // because its elements are written as UTF-8. Decimal is not arithmetic and goes one by one as
    // well.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
                  std::endian::native == std::endian::little) {
      if (!values.empty()) std::memcpy(at_, values.data(), values.size() * sizeof(T));
      at_ += values.size() * sizeof(T);
    } else {
      for (const auto& element : values) Primitive(element);
    }
  }

  std::uint8_t* at() const { return at_; }

 private:
  std::uint8_t* at_;
};

// Bytes a length-prefixed string of n bytes takes.
std::size_t StringSize(std::size_t n) {
  // Mirrors the loop in StreamWriter::String: 127 bytes need a one-byte prefix (128 in all), 128
  // bytes need two (130 in all).
  std::size_t prefix = 1;
  for (std::size_t rest = n >> 7; rest != 0; rest >>= 7) ++prefix;
  return prefix + n;
}

// Bytes one primitive value takes, or 0 when it has no encoding.
template <class T>
std::size_t PrimitiveSize(const T& value) {
  // Each branch must match the one in StreamWriter::Primitive. Zero can stand for failure because
  // no encodable value takes zero bytes.
  if constexpr (std::is_same_v<T, bool>) {
    return 1;
  } else if constexpr (std::is_same_v<T, char16_t>) {
    std::string utf8;
    return detail::AppendUtf8(value, utf8) ? utf8.size() : 0;
  } else if constexpr (std::is_same_v<T, Decimal>) {
    // The text is checked before it is measured; a Decimal of "12.5" then counts as 5 bytes,
    // prefix included.
    if (!detail::IsDecimalText(value.text) || value.text.size() > wire::kMaxLength) return 0;
    return StringSize(value.text.size());
  } else {
    return sizeof(T);
  }
}

// One limit serves byte lengths as well as member and element counts, all of which are later
// narrowed to 32-bit fields.
bool FitsLength(std::size_t size) { return size <= static_cast<std::size_t>(wire::kMaxLength); }

// The text is never empty, so callers can use an empty string to mean that no fault was found.
std::string Fault(const Member& member, std::string_view why) { return "member \"" + member.name + "\" " + std::string(why); }

// What every member contributes to the class record, checked before a byte is written.
std::string CheckMember(const Member& member) {
  if (!FitsLength(member.name.size()) || !detail::IsValidUtf8(member.name)) return Fault(member, "has an unusable name");
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Null>) {
          return Fault(member, "is null; only primitives and primitive arrays can be written");
        } else if constexpr (std::is_same_v<T, std::string>) {
          return Fault(member, "is a string; only primitives and primitive arrays can be written");
        } else if constexpr (IsVector<T>::value) {
          // Only the element count is judged here; whether each element can be encoded is left to
          // the size pass.
          if (!FitsLength(v.size())) return Fault(member, "is too long for the format");
          return {};
        } else {
          return {};
        }
      },
      member.value);
}

WriteResult WriteRecord(const ClassRecord& record) {
  WriteResult result;
  if (!FitsLength(record.members.size()) || !FitsLength(record.name.size()) || !FitsLength(record.library_name.size()) ||
      !detail::IsValidUtf8(record.name) || !detail::IsValidUtf8(record.library_name)) {
    result.error = "the class or library name cannot be written";
    return result;
  }
  for (const Member& member : record.members) {
    if (std::string why = CheckMember(member); !why.empty()) {
      result.error = std::move(why);
      return result;
    }
  }

  const bool system = record.library_name.empty();
  constexpr std::int32_t kRootId = 1;
  const std::int32_t library_id = 2;
  // Ids must not repeat within the stream. The root has 1 and the library, when there is one, has
  // 2, so arrays start at 3, or at 2 for a system class.
  const std::int32_t first_array_id = system ? 2 : 3;

  // The stream's size, member by member, which also finds any value that has no encoding.
  std::size_t size = 1 + 4 * 4;                                                 // header
  if (!system) size += 1 + 4 + StringSize(record.library_name.size());          // library
  size += 1 + 4 + StringSize(record.name.size()) + 4;                           // class, id, name, count
  for (const Member& member : record.members) size += StringSize(member.name.size()) + 2;  // name, types
  if (!system) size += 4;
  for (const Member& member : record.members) {
    std::string fault;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            size += 1 + 4;                  // the member reference
            size += 1 + 4 + 4 + 1;          // the array record
            // Only these two element types vary in size and can fail, so only they are walked;
            // other arrays are a plain multiplication.
            if constexpr (std::is_same_v<Element, Decimal> || std::is_same_v<Element, char16_t>) {
              for (const auto& element : v) {
                const std::size_t n = PrimitiveSize(element);
                // Keeps the first fault; the rest of the loop no longer matters, as the total is
                // dropped.
                if (n == 0 && fault.empty()) fault = Fault(member, "holds an element that has no encoding");
                size += n;
              }
            } else {
              size += v.size() * PrimitiveSize(Element{});
            }
          } else if constexpr (!std::is_same_v<T, Null> && !std::is_same_v<T, std::string>) {
            const std::size_t n = PrimitiveSize(v);
            if (n == 0) fault = Fault(member, "holds a value that has no encoding");
            size += n;
          }
        },
        member.value);
    if (!fault.empty()) {
      result.error = std::move(fault);
      return result;
    }
  }
  size += 1;  // message end

  // From here on bytes must not be resized, since the writer holds a pointer into it.
  result.bytes.resize(size);
  StreamWriter w(result.bytes.data());
  w.Record(RecordType::SerializedStreamHeader);
  w.Int32(kRootId);
  w.Int32(-1);
  w.Int32(wire::kMajorVersion);
  w.Int32(wire::kMinorVersion);
  if (!system) {
    w.Record(RecordType::BinaryLibrary);
    w.Int32(library_id);
    w.String(record.library_name);
  }

  w.Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.String(record.name);
  w.Int32(static_cast<std::int32_t>(record.members.size()));
  for (const Member& member : record.members) w.String(member.name);
  // The format wants the kinds of all members first and their primitive types after them, hence
  // two loops. Each gives one byte per member, the 2 added per name in the count.
  for (const Member& member : record.members) {
    const bool array = std::visit([](const auto& v) { return IsVector<std::decay_t<decltype(v)>>::value; }, member.value);
    w.Byte(static_cast<std::uint8_t>(array ? BinaryType::PrimitiveArray : BinaryType::Primitive));
  }
  for (const Member& member : record.members) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (IsVector<T>::value) {
            w.Byte(static_cast<std::uint8_t>(detail::PrimitiveTraits<typename IsVector<T>::Element>::kType));
          } else if constexpr (!std::is_same_v<T, Null> && !std::is_same_v<T, std::string>) {
            w.Byte(static_cast<std::uint8_t>(detail::PrimitiveTraits<T>::kType));
          }
        },
        member.value);
  }
  if (!system) w.Int32(library_id);

  // References and arrays are numbered by two separate walks that must start at the same id and
  // skip the same members. With a library and members array, number, array, this walk writes
  // reference 3, the number, reference 4; the next one writes arrays 3 and 4.
  std::int32_t next_array_id = first_array_id;
  for (const Member& member : record.members) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (IsVector<T>::value) {
            w.Record(RecordType::MemberReference);
            w.Int32(next_array_id++);
          } else if constexpr (!std::is_same_v<T, Null> && !std::is_same_v<T, std::string>) {
            w.Primitive(v);
          }
        },
        member.value);
  }

  next_array_id = first_array_id;
  for (const Member& member : record.members) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (IsVector<T>::value) {
            using Element = typename IsVector<T>::Element;
            w.Record(RecordType::ArraySinglePrimitive);
            w.Int32(next_array_id++);
            w.Int32(static_cast<std::int32_t>(v.size()));
            w.Byte(static_cast<std::uint8_t>(detail::PrimitiveTraits<Element>::kType));
            w.Elements(v);
          }
        },
        member.value);
  }
  w.Record(RecordType::MessageEnd);
  if (w.at() != result.bytes.data() + result.bytes.size()) {
    // The count above and the writing disagree: a fault of ours, never a stream to hand out.
    result.bytes.clear();
    result.error = "internal error: the record's size was miscounted";
  }
  return result;
}

}  // namespace

WriteResult Write(const ClassRecord& record) {
  try {
    // Covers a failed allocation, for instance; the half-filled result is lost and a fresh one
    // carries only the error.
    return WriteRecord(record);
  } catch (const std::exception& e) {
    WriteResult result;
    result.error = std::string("cannot encode the record: ") + e.what();
    return result;
  }
}

}  // namespace engine::nrbf
