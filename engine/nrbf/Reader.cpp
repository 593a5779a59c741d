/*
 * Decodes a serialized stream into one root class record, or into the first error met. The header
 * names the root id, ReadRecords then fills tables of libraries, class metadata and objects until
 * MessageEnd, and Resolve builds the root from its slots. A member may refer to an object that
 * comes later in the stream, so references stay ids until that last stage. The readers return
 * false once an error is recorded and their callers pass it straight up. Declared counts are
 * checked against the bytes left before memory is sized from them.
 */
#include "engine/nrbf/Reader.h"

#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/nrbf/Primitives.h"
#include "engine/nrbf/Text.h"
#include "engine/nrbf/Wire.h"
#include "engine/text/Utf8.h"

namespace engine::nrbf {
namespace {

using wire::BinaryType;
using wire::RecordType;

struct MemberInfo {
  std::string name;
  BinaryType type = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // for Primitive and PrimitiveArray members
};

// One block is shared by all instances of the class, since a ClassWithId record only points back
// to it; it is not changed after it has been read.
struct ClassMeta {
  std::string name;
  bool system = false;
  // Stays 0 for a system class, whose record carries no library id.
  std::int32_t library_id = 0;
  std::vector<MemberInfo> members;
};

// A member as read: either its value, or the id of the object that holds it.
struct Slot {
  Value value;
  // 0 means the value is held inline. ReadObjectId refuses 0 as an id, so the two cases cannot be
  // confused.
  std::int32_t reference = 0;
};

// The slots run parallel to the members of the metadata: slot i belongs to member i.
struct PendingClass {
  std::shared_ptr<const ClassMeta> meta;
  std::vector<Slot> slots;
};

struct ObjectEntry {
  bool is_class = false;
  std::size_t index = 0;  // into classes_ or values_
  std::size_t uses = 0;   // references to it from the root's members, counted when they are resolved
};

// Object, library and metadata ids of one stream. A saved game has a handful of each, found by a look
// along a short inline list with nothing allocated; a stream with more goes on in a hash map, so a forged
// one with many ids costs no more than it did.
template <class T, std::size_t kInline = 8>
class IdTable {
 public:
  // Entries are not moved or erased once inserted, in the array or in the map's nodes, so a
  // returned pointer stays valid while the table grows.
  T* Find(std::int32_t id) {
    for (std::size_t i = 0; i < count_; ++i)
      if (inline_[i].first == id) return &inline_[i].second;
    if (!overflow_) return nullptr;
    const auto found = overflow_->find(id);
    return found == overflow_->end() ? nullptr : &found->second;
  }
  /// False, changing nothing, when the id is already there.
  bool Insert(std::int32_t id, T value) {
    // Looks in both parts, so an id held inline cannot be added to the map a second time. With 8
    // inline places, the ninth distinct id creates the map.
    if (Find(id)) return false;
    if (count_ < kInline) {
      inline_[count_++] = {id, std::move(value)};
    } else {
      if (!overflow_) overflow_ = std::make_unique<std::unordered_map<std::int32_t, T>>();
      overflow_->emplace(id, std::move(value));
    }
    return true;
  }

 private:
  std::array<std::pair<std::int32_t, T>, kInline> inline_{};
  std::size_t count_ = 0;
  std::unique_ptr<std::unordered_map<std::int32_t, T>> overflow_;
};

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

std::string DeclaredTypeName(const MemberInfo& info) {
  switch (info.type) {
    case BinaryType::Primitive: return std::string(PrimitiveTypeName(info.primitive));
    case BinaryType::PrimitiveArray: return std::string(PrimitiveTypeName(info.primitive)) + "[]";
    case BinaryType::String: return "String";
    default: return "Object";
  }
}

template <class T>
bool HoldsArrayOf(const Value& value) {
  return std::holds_alternative<std::vector<T>>(value);
}

bool IsArrayOf(const Value& value, PrimitiveType element) {
  switch (element) {
    case PrimitiveType::Boolean: return HoldsArrayOf<bool>(value);
    case PrimitiveType::Byte: return HoldsArrayOf<std::uint8_t>(value);
    case PrimitiveType::SByte: return HoldsArrayOf<std::int8_t>(value);
    case PrimitiveType::Char: return HoldsArrayOf<char16_t>(value);
    case PrimitiveType::Int16: return HoldsArrayOf<std::int16_t>(value);
    case PrimitiveType::UInt16: return HoldsArrayOf<std::uint16_t>(value);
    case PrimitiveType::Int32: return HoldsArrayOf<std::int32_t>(value);
    case PrimitiveType::UInt32: return HoldsArrayOf<std::uint32_t>(value);
    case PrimitiveType::Int64: return HoldsArrayOf<std::int64_t>(value);
    case PrimitiveType::UInt64: return HoldsArrayOf<std::uint64_t>(value);
    case PrimitiveType::Single: return HoldsArrayOf<float>(value);
    case PrimitiveType::Double: return HoldsArrayOf<double>(value);
    case PrimitiveType::Decimal: return HoldsArrayOf<Decimal>(value);
    default: return false;
  }
}

// The first member name that an earlier member already has, or nullptr. Classes have a handful of
// members, so pairs are compared; a set takes over for long member lists.
const std::string* FindDuplicateName(const std::vector<MemberInfo>& members) {
  // At the limit of 32 members this costs at most 496 comparisons (32 * 31 / 2) and allocates
  // nothing.
  if (members.size() <= 32) {
    for (std::size_t i = 1; i < members.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (members[i].name == members[j].name) return &members[i].name;
      }
    }
    return nullptr;
  }
  // The views point into the members' own names, which stay unchanged while the set exists.
  std::unordered_set<std::string_view> seen;
  for (const MemberInfo& info : members) {
    if (!seen.insert(info.name).second) return &info.name;
  }
  return nullptr;
}

// Whether a member's value fits what its class record declared for it.
bool Fits(const MemberInfo& info, const Value& value) {
  switch (info.type) {
    case BinaryType::Primitive: return true;  // read raw with the declared type
    case BinaryType::String:
      // Null counts as fitting because a string or array member may be written as a null record.
      return std::holds_alternative<std::string>(value) || std::holds_alternative<Null>(value);
    case BinaryType::PrimitiveArray:
      return std::holds_alternative<Null>(value) || IsArrayOf(value, info.primitive);
    // An Object member takes whatever was found. The remaining declared types were already refused
    // by ReadMemberTypes.
    default: return true;
  }
}

// Good for one Run: the position only serves a single pass, the error is kept once set, and
// Resolve moves values out of the tables.
class StreamReader {
 public:
  // The member budget starts at one member per byte of the stream; ReadClass spends it.
  explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes), member_budget_(bytes.size()) {
    values_.reserve(8);
  }

  ReadResult Run() {
    ReadResult result;
    ClassRecord root;
    // The stages depend on each other in this order, and the first one to fail skips the rest. The
    // root is handed out only when all three succeed.
    if (ReadHeader() && ReadRecords() && Resolve(root)) {
      result.root = std::move(root);
    } else {
      result.error = std::move(error_);
    }
    return result;
  }

 private:
  // Cannot wrap below zero, because each step forward of pos_ follows a check that the bytes are
  // there. New reading code has to keep to that.
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // Messages say where in the stream; the class and member being read, if any, are added here so the
  // happy path never builds a description.
  bool Fail(std::string message) {
    // Only the first error is kept. The result is false in either case, so a reader can write
    // return Fail(...) in one step.
    if (!error_.empty()) return false;
    error_ = "at byte " + std::to_string(pos_) + ": " + message;
    if (context_member_ && context_class_) {
      error_ += " (member " + Quoted(*context_member_) + " of class " + Quoted(*context_class_) + ")";
    } else if (context_class_) {
      error_ += " (class " + Quoted(*context_class_) + ")";
    }
    return false;
  }

  // Used after the stream has been read, when the current position would say nothing about the
  // cause; the messages name the member or object instead.
  bool FailResolve(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // The count is 64 bits wide so that a product fits: the longest array, 2147483647 elements of 8
  // bytes, asks for 17179869176 bytes without overflowing.
  bool Need(std::uint64_t count, std::string_view what) {
    if (count > Remaining()) [[unlikely]]
      return EndsInside(count, what);
    return true;
  }

  // Kept out of line, so the checks of the happy path stay small enough to be inlined.
  [[gnu::noinline]] bool EndsInside(std::uint64_t count, std::string_view what) {
    return Fail("the stream ends inside " + std::string(what) + " (" + std::to_string(count) + " bytes needed, " +
                std::to_string(Remaining()) + " left)");
  }

  bool ReadByte(std::uint8_t& out, std::string_view what) {
    if (!Need(1, what)) return false;
    out = bytes_[pos_++];
    return true;
  }

  // Builds the value from single bytes, so the result does not depend on the host's byte order: 2C
  // 01 00 00 gives 0x012C, which is 300. Floating-point types get their bits through the final
  // bit_cast.
  template <class T>
  bool ReadLittleEndian(T& out, std::string_view what) {
    using Bits = std::conditional_t<sizeof(T) == 1, std::uint8_t,
                 std::conditional_t<sizeof(T) == 2, std::uint16_t,
                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    if (!Need(sizeof(T), what)) return false;
    Bits bits = 0;
    // The shift of a narrow type is done in int, hence the outer cast back to the unsigned type of
    // the same width.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(bytes_[pos_ + i]) << (8 * i));
    pos_ += sizeof(T);
    out = std::bit_cast<T>(bits);
    return true;
  }

  bool ReadInt32(std::int32_t& out, std::string_view what) { return ReadLittleEndian(out, what); }

  bool ReadObjectId(std::int32_t& out, std::string_view what) {
    if (!ReadInt32(out, what)) return false;
    // A Slot uses 0 for "no reference", so letting it through would turn a reference into an empty
    // inline value. Negative ids are accepted.
    if (out == 0) return Fail(std::string(what) + " is 0, which is not an object id");
    return true;
  }

  // The length comes first, seven bits per byte with the lowest group in front, and a set high bit
  // means another byte follows. AC 02 gives 0x2C + (2 << 7) = 300. Zero is a valid length and
  // gives an empty string.
  bool ReadString(std::string& out, std::string_view what) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!ReadByte(b, what)) return false;
      // The fifth byte is shifted by 28, so only its low three bits fit: the largest length is
      // 0x7FFFFFFF. The mask also covers the continuation bit, which ends the loop here at the
      // latest.
      if (i == 4 && (b & 0xF8) != 0) return Fail("the length of " + std::string(what) + " is out of range");
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    if (!Need(length, what)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    // Checked before pos_ moves on, so the error gives the position where the text starts.
    if (!detail::IsValidUtf8(out)) return Fail(std::string(what) + " is not valid UTF-8");
    pos_ += length;
    return true;
  }

  bool ReadChar(char16_t& out, std::string_view what) {
    std::uint8_t b0 = 0;
    if (!ReadByte(b0, what)) return false;
    // A Char is one UTF-16 unit: one to three bytes, never a four-byte sequence.
    const int length = utf8::SequenceLength(b0);
    if (length == 0 || length == 4) {
      // Steps back over the byte just read, so that the message points at the offending byte
      // itself. The other decrements before Fail do the same.
      --pos_;
      return Fail(std::string(what) + " is not a UTF-8 encoded UTF-16 character");
    }
    const std::size_t extra = static_cast<std::size_t>(length - 1);
    if (!Need(extra, what)) return false;
    // The first byte has already been consumed, so the sequence starts one before pos_. For E2 82
    // AC the length is 3, two more bytes are needed, and the code is 0x20AC.
    const std::string_view sequence(reinterpret_cast<const char*>(bytes_.data() + pos_ - 1), extra + 1);
    std::size_t at = 0;
    char32_t code = 0;
    if (!utf8::Decode(sequence, at, code)) return Fail(std::string(what) + " is not valid UTF-8");
    pos_ += extra;
    // Fits because sequences of at most three bytes encode nothing above 0xFFFF.
    out = static_cast<char16_t>(code);
    return true;
  }

  bool ReadDecimal(Decimal& out, std::string_view what) {
    // A decimal travels as a length-prefixed string and is kept as text, so no digits are lost to
    // a conversion.
    if (!ReadString(out.text, what)) return false;
    if (!detail::IsDecimalText(out.text)) return Fail(std::string(what) + " is not a decimal number");
    return true;
  }

  // A primitive type code that stands for a value type this reader builds.
  bool ReadPrimitiveType(PrimitiveType& out, std::string_view what) {
    std::uint8_t code = 0;
    if (!ReadByte(code, what)) return false;
    const auto type = static_cast<PrimitiveType>(code);
    // A code that matches no enumerator falls out of the switch to the message at the end, so the
    // cast above does not have to be guarded.
    switch (type) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::Char:
      case PrimitiveType::Decimal:
      case PrimitiveType::Double:
      case PrimitiveType::Int16:
      case PrimitiveType::Int32:
      case PrimitiveType::Int64:
      case PrimitiveType::SByte:
      case PrimitiveType::Single:
      case PrimitiveType::UInt16:
      case PrimitiveType::UInt32:
      case PrimitiveType::UInt64:
        // Written only for an accepted type; on failure the caller's variable keeps its old value.
        out = type;
        return true;
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        --pos_;
        return Fail(std::string(what) + " is a " + std::string(PrimitiveTypeName(type)) + ", which is not supported");
      case PrimitiveType::Null:
      case PrimitiveType::String:
        --pos_;
        return Fail(std::string(what) + " names " + std::string(PrimitiveTypeName(type)) +
                    ", which is not a primitive value type");
    }
    --pos_;
    return Fail(std::string(what) + " has the unknown primitive type code " + std::to_string(code));
  }

  // Reads one value in its wire form; shared by single values and by the array elements that
  // cannot be copied as a block.
  template <class T>
  bool ReadOne(T& v, std::string_view what) {
    if constexpr (std::is_same_v<T, bool>) {
      std::uint8_t b = 0;
      if (!ReadByte(b, what)) return false;
      // Accepts nonzero bytes other than 1 as true too, as the array path does.
      v = b != 0;
      return true;
    } else if constexpr (std::is_same_v<T, char16_t>) {
      return ReadChar(v, what);
    } else if constexpr (std::is_same_v<T, Decimal>) {
      return ReadDecimal(v, what);
    } else {
      return ReadLittleEndian(v, what);
    }
  }

  template <class T>
  bool ReadScalar(Value& out, std::string_view what) {
    // Read into a local first, so a failed read leaves the caller's value untouched.
    T v{};
    if (!ReadOne(v, what)) return false;
    out = std::move(v);
    return true;
  }

  bool ReadPrimitive(PrimitiveType type, Value& out, std::string_view what) {
    switch (type) {
      case PrimitiveType::Boolean: return ReadScalar<bool>(out, what);
      case PrimitiveType::Byte: return ReadScalar<std::uint8_t>(out, what);
      case PrimitiveType::SByte: return ReadScalar<std::int8_t>(out, what);
      case PrimitiveType::Char: return ReadScalar<char16_t>(out, what);
      case PrimitiveType::Int16: return ReadScalar<std::int16_t>(out, what);
      case PrimitiveType::UInt16: return ReadScalar<std::uint16_t>(out, what);
      case PrimitiveType::Int32: return ReadScalar<std::int32_t>(out, what);
      case PrimitiveType::UInt32: return ReadScalar<std::uint32_t>(out, what);
      case PrimitiveType::Int64: return ReadScalar<std::int64_t>(out, what);
      case PrimitiveType::UInt64: return ReadScalar<std::uint64_t>(out, what);
      case PrimitiveType::Single: return ReadScalar<float>(out, what);
      case PrimitiveType::Double: return ReadScalar<double>(out, what);
      case PrimitiveType::Decimal: return ReadScalar<Decimal>(out, what);
      // The types passed in have gone through ReadPrimitiveType, which accepts just the ones
      // listed above; this keeps the two switches from drifting apart silently.
      default: return Fail(std::string(what) + " has a type that cannot be read as a value");
    }
  }

  // Expects a length that is not negative, which ReadArray has checked; the casts to unsigned
  // types below rely on it. Fixed-size numbers are copied as a block, booleans are converted byte
  // by byte, and the other types go through ReadOne.
  template <class T>
  bool ReadElements(std::int32_t length, Value& out) {
    // Checked before the vector exists, so a forged length cannot make us allocate.
    if (!Need(static_cast<std::uint64_t>(length) * detail::PrimitiveTraits<T>::kMinBytes, "an array's elements")) {
      return false;
    }
    std::vector<T> elements;
    // bool is left out because std::vector<bool> packs its bits and has no plain array to copy
    // into, char16_t because its wire form varies in length. On a big-endian host the numbers take
    // the element loop below instead.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> &&
                  std::endian::native == std::endian::little) {
      // Fixed-size little-endian elements, all in the bytes just checked: one copy.
      elements.resize(static_cast<std::size_t>(length));
      // An empty vector may return a null data pointer, which memcpy must not be given even for
      // zero bytes.
      if (length > 0) std::memcpy(elements.data(), bytes_.data() + pos_, elements.size() * sizeof(T));
      pos_ += elements.size() * sizeof(T);
      out = std::move(elements);
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      // One byte each, all in the bytes just checked.
      elements.assign(static_cast<std::size_t>(length), false);
      const std::uint8_t* from = bytes_.data() + pos_;
      for (std::size_t i = 0; i < elements.size(); ++i)
        if (from[i] != 0) elements[i] = true;
      pos_ += elements.size();
      out = std::move(elements);
      return true;
    }
    // The reservation is bounded by the check above, as an element takes at least one byte on the
    // wire. That check covers only the smallest form, so ReadOne still tests each element: ten
    // Chars pass with 10 bytes left but may need up to 30.
    elements.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) {
      T element{};
      if (!ReadOne(element, "an array element")) return false;
      elements.push_back(std::move(element));
    }
    out = std::move(elements);
    return true;
  }

  // ArraySinglePrimitive, after its record type byte.
  bool ReadArray(std::int32_t& id, Value& out) {
    std::int32_t length = 0;
    PrimitiveType element = PrimitiveType::Null;
    if (!ReadObjectId(id, "an array's object id") || !ReadInt32(length, "an array's length")) return false;
    // Refused here because the later cast to an unsigned size would turn -1 into an enormous
    // count.
    if (length < 0) return Fail("array " + std::to_string(id) + " declares the negative length " + std::to_string(length));
    if (!ReadPrimitiveType(element, "an array's element type")) return false;
    switch (element) {
      case PrimitiveType::Boolean: return ReadElements<bool>(length, out);
      case PrimitiveType::Byte: return ReadElements<std::uint8_t>(length, out);
      case PrimitiveType::SByte: return ReadElements<std::int8_t>(length, out);
      case PrimitiveType::Char: return ReadElements<char16_t>(length, out);
      case PrimitiveType::Int16: return ReadElements<std::int16_t>(length, out);
      case PrimitiveType::UInt16: return ReadElements<std::uint16_t>(length, out);
      case PrimitiveType::Int32: return ReadElements<std::int32_t>(length, out);
      case PrimitiveType::UInt32: return ReadElements<std::uint32_t>(length, out);
      case PrimitiveType::Int64: return ReadElements<std::int64_t>(length, out);
      case PrimitiveType::UInt64: return ReadElements<std::uint64_t>(length, out);
      case PrimitiveType::Single: return ReadElements<float>(length, out);
      case PrimitiveType::Double: return ReadElements<double>(length, out);
      case PrimitiveType::Decimal: return ReadElements<Decimal>(length, out);
      default: return Fail("unsupported array element type");
    }
  }

  // Classes, strings and arrays share one id space, so a repeated id fails whichever kinds are
  // involved. The index names the place the caller is about to fill, so the matching push_back has
  // to follow before another object of that kind is registered.
  bool RegisterObject(std::int32_t id, bool is_class, std::size_t index) {
    if (!objects_.Insert(id, ObjectEntry{is_class, index, 0})) {
      return Fail("object id " + std::to_string(id) + " is used twice");
    }
    return true;
  }

  bool RegisterValue(std::int32_t id, Value value) {
    // The size before the push is the index the value will get.
    if (!RegisterObject(id, false, values_.size())) return false;
    values_.push_back(std::move(value));
    return true;
  }

  bool ReadStandaloneArray(std::int32_t& id) {
    Value array;
    return ReadArray(id, array) && RegisterValue(id, std::move(array));
  }

  bool ReadStandaloneString(std::int32_t& id) {
    std::string text;
    if (!ReadObjectId(id, "a string's object id") || !ReadString(text, "a string")) return false;
    return RegisterValue(id, std::move(text));
  }

  // After its type byte the header holds four 32-bit numbers: the root id, a header id, and the
  // major and minor version. The header id is read only to get past it.
  bool ReadHeader() {
    std::uint8_t type = 0;
    if (!ReadByte(type, "the stream header")) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
      // Points the message at the first byte, where a stream of another kind is recognised.
      --pos_;
      return Fail("the stream does not start with a serialization header (record type " + std::to_string(type) + ")");
    }
    std::int32_t header_id = 0, major = 0, minor = 0;
    if (!ReadInt32(root_id_, "the stream header") || !ReadInt32(header_id, "the stream header") ||
        !ReadInt32(major, "the stream header") || !ReadInt32(minor, "the stream header")) {
      return false;
    }
    if (major != wire::kMajorVersion || minor != wire::kMinorVersion) {
      return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return true;
  }

  bool ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!ReadObjectId(id, "a library id") || !ReadString(name, "a library name")) return false;
    if (!libraries_.Insert(id, std::move(name))) return Fail("library id " + std::to_string(id) + " is used twice");
    return true;
  }

  bool ReadMemberTypes(ClassMeta& meta) {
    const std::size_t count = meta.members.size();
    // One check covers the single type byte of each member, which is why the loop below reads
    // without checking again.
    if (!Need(count, "the member types")) return false;
    for (MemberInfo& info : meta.members) {
      const std::uint8_t code = bytes_[pos_++];
      // Tested before the cast to the enum; the comparison relies on PrimitiveArray having the
      // highest code.
      if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        --pos_;
        context_member_ = &info.name;
        return Fail("unknown member type code " + std::to_string(code));
      }
      info.type = static_cast<BinaryType>(code);
    }
    // A second pass is needed because the stream lists all type codes first and only then, in the
    // same order, the element types of the members that have one.
    for (MemberInfo& info : meta.members) {
      context_member_ = &info.name;
      switch (info.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          if (!ReadPrimitiveType(info.primitive, "a member's type")) return false;
          break;
        case BinaryType::String:
        case BinaryType::Object:
          break;
        default:
          return Fail("a class or object-array member; only primitive members are accepted");
      }
    }
    // Otherwise a later error about the class itself would name its last member.
    context_member_ = nullptr;
    return true;
  }

  // Reads in stream order: object id, class name, member count, member names, then the types if
  // the record has them, then the library id unless it is a system class. A change of this order
  // would misread all that follows.
  bool ReadClassMetadata(RecordType type, std::int32_t& id, std::shared_ptr<const ClassMeta>& out) {
    auto meta = std::make_shared<ClassMeta>();
    meta->system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
    std::int32_t count = 0;
    if (!ReadObjectId(id, "a class's object id") || !ReadString(meta->name, "a class name") ||
        !ReadInt32(count, "a member count")) {
      return false;
    }
    // Points into the metadata block, which metadata_ keeps alive once the record is accepted. If
    // reading fails before that, the message has already been built and the pointer is not used
    // again.
    context_class_ = &meta->name;
    if (count < 0) return Fail("the class declares " + std::to_string(count) + " members");
    // Every member name takes at least its length byte.
    if (!Need(static_cast<std::uint64_t>(count), "the member names")) return false;
    meta->members.resize(static_cast<std::size_t>(count));
    for (MemberInfo& info : meta->members) {
      if (!ReadString(info.name, "a member name")) return false;
    }
    if (const std::string* twice = FindDuplicateName(meta->members)) return Fail("two members are named " + Quoted(*twice));
    const bool with_types = type == RecordType::ClassWithMembersAndTypes ||
                            type == RecordType::SystemClassWithMembersAndTypes;
    // Without member types every value is written as a record of its own, which is how an Object member is read.
    if (with_types && !ReadMemberTypes(*meta)) return false;
    if (!meta->system) {
      if (!ReadInt32(meta->library_id, "a class's library id")) return false;
      // Resolve dereferences the library's entry without testing it, so the id must be known to
      // exist here.
      if (!libraries_.Find(meta->library_id)) {
        return Fail("the class refers to library " + std::to_string(meta->library_id) +
                    ", which is not defined before it");
      }
    }
    // Filed under the instance's own id, which is what a later ClassWithId names. An instance made
    // by ClassWithId adds no entry, so its id cannot serve as a metadata id.
    if (!metadata_.Insert(id, meta)) return Fail("object id " + std::to_string(id) + " is used twice");
    out = std::move(meta);
    return true;
  }

  // Fills the slot with an inline value or with the id of an object. For a run of nulls it also
  // reports through extra_nulls how many of the following members the run covers.
  bool ReadMemberValue(const ClassMeta& meta, std::size_t index, Slot& slot, std::size_t& extra_nulls) {
    const MemberInfo& info = meta.members[index];
    constexpr std::string_view what = "a member value";
    context_member_ = &info.name;
    // A declared primitive is written as bare bytes with no record type in front, so it must be
    // handled before a type byte is read.
    if (info.type == BinaryType::Primitive) return ReadPrimitive(info.primitive, slot.value, what);

    std::uint8_t code = 0;
    // Library records may stand in front of a member's value; they are stored, and the loop ends
    // at the first other record type.
    for (;;) {
      if (!ReadByte(code, what)) return false;
      if (code != static_cast<std::uint8_t>(RecordType::BinaryLibrary)) break;
      if (!ReadLibrary()) return false;
    }
    // Does not wrap, since index is below the member count.
    const std::size_t members_after = meta.members.size() - index - 1;
    switch (static_cast<RecordType>(code)) {
      case RecordType::BinaryObjectString:
        // The string goes into values_ and the slot keeps only its id, so that other members can
        // refer to the same object.
        return ReadStandaloneString(slot.reference);
      case RecordType::ArraySinglePrimitive:
        return ReadStandaloneArray(slot.reference);
      case RecordType::MemberReference:
        // Whether the target exists is left to Resolve, because it may still follow in the stream.
        return ReadObjectId(slot.reference, "a member reference");
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType type = PrimitiveType::Null;
        if (info.type != BinaryType::Object) {
          return Fail("a member declared " + DeclaredTypeName(info) + " holds a boxed primitive");
        }
        return ReadPrimitiveType(type, what) && ReadPrimitive(type, slot.value, what);
      }
      case RecordType::ObjectNull:
        slot.value = Null{};
        return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        // Wide enough for both record forms, and for subtracting 1 from any 32-bit count.
        std::int64_t count = 0;
        if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
          std::uint8_t n = 0;
          if (!ReadByte(n, "a null count")) return false;
          count = n;
        } else {
          std::int32_t n = 0;
          if (!ReadInt32(n, "a null count")) return false;
          count = n;
        }
        // The test for less than 1 comes first, so the unsigned cast does not see a negative
        // number. With 5 members and index 1 there are 3 after it: a run of 4 fits, a run of 5 is
        // refused.
        if (count < 1 || static_cast<std::uint64_t>(count - 1) > members_after) {
          return Fail("a run of " + std::to_string(count) + " nulls does not fit the members left");
        }
        // This member uses up one null; ReadClass hands out the rest.
        extra_nulls = static_cast<std::size_t>(count - 1);
        slot.value = Null{};
        return true;
      }
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        --pos_;
        return Fail("the member holds a class instance; only primitive members are accepted");
      default:
        --pos_;
        return Fail("record type " + std::to_string(code) + " cannot be a member value");
    }
  }

  bool ReadClass(RecordType type) {
    std::int32_t id = 0;
    std::shared_ptr<const ClassMeta> meta;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadata_id = 0;
      if (!ReadObjectId(id, "a class's object id") || !ReadObjectId(metadata_id, "a class metadata id")) return false;
      // Only records read so far are in the table, so metadata has to come before its use, unlike
      // the target of a member reference.
      const std::shared_ptr<const ClassMeta>* found = metadata_.Find(metadata_id);
      if (!found) {
        return Fail("ClassWithId refers to class metadata " + std::to_string(metadata_id) +
                    ", which no earlier class record defines");
      }
      meta = *found;
    } else if (!ReadClassMetadata(type, id, meta)) {
      return false;
    }
    // The index stays right until the push_back at the end: members add to values_ only, and
    // nested class records are refused, so classes_ does not grow in between.
    if (!RegisterObject(id, true, classes_.size())) return false;
    // Runs of nulls let a few bytes stand for many members; the budget keeps the members built in
    // proportion to the stream's size, however the same metadata is reused.
    if (meta->members.size() > member_budget_) {
      context_class_ = &meta->name;
      return Fail("the class needs more members than a stream of this size can hold");
    }
    // A stream of 1000 bytes may build 1000 members in all: four instances of a 240-member class
    // leave 40, and a fifth is refused.
    member_budget_ -= meta->members.size();

    PendingClass pending;
    pending.meta = meta;
    pending.slots.resize(meta->members.size());
    std::size_t extra_nulls = 0;
    context_class_ = &meta->name;
    for (std::size_t i = 0; i < meta->members.size(); ++i) {
      if (extra_nulls > 0) {
        // A primitive member has bare bytes in the stream and no null form, so a run reaching it
        // means the stream does not match its own metadata.
        if (meta->members[i].type == BinaryType::Primitive) {
          context_class_ = &meta->name;
          context_member_ = &meta->members[i].name;
          return Fail("a run of nulls covers a primitive member");
        }
        pending.slots[i].value = Null{};
        --extra_nulls;
        continue;
      }
      if (!ReadMemberValue(*meta, i, pending.slots[i], extra_nulls)) return false;
    }
    // Added only when all members have been read, so the entries of classes_ are complete.
    classes_.push_back(std::move(pending));
    // Cleared so that errors in the records that follow are not blamed on this class.
    context_class_ = nullptr;
    context_member_ = nullptr;
    return true;
  }

  bool ReadRecords() {
    for (;;) {
      // This check also covers the unchecked read of the next line.
      if (Remaining() == 0) return Fail("the stream ends before its MessageEnd record");
      const std::uint8_t code = bytes_[pos_++];
      std::int32_t id = 0;
      switch (static_cast<RecordType>(code)) {
        case RecordType::MessageEnd:
          return true;  // anything after it is not part of the message
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
          if (!ReadClass(static_cast<RecordType>(code))) return false;
          break;
        case RecordType::BinaryObjectString:
          // The id is of no use here, as the call has already registered the string; members get
          // it through their slot instead.
          if (!ReadStandaloneString(id)) return false;
          break;
        case RecordType::ArraySinglePrimitive:
          if (!ReadStandaloneArray(id)) return false;
          break;
        case RecordType::BinaryArray:
          --pos_;
          return Fail("BinaryArray records (multi-dimensional, jagged or offset arrays) are not supported");
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          --pos_;
          return Fail("arrays of objects or strings are not supported");
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
          --pos_;
          return Fail("remoting method calls are not supported");
        case RecordType::SerializedStreamHeader:
          --pos_;
          return Fail("a second serialization header");
        // These records only mean something as the value of a member, where ReadMemberValue
        // consumes them.
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
          --pos_;
          return Fail("record type " + std::to_string(code) + " outside the members of a class");
        default:
          --pos_;
          return Fail("unknown record type " + std::to_string(code));
      }
    }
  }

  // Builds the root only; other class instances in the stream are read and checked but do not
  // reach the result.
  bool Resolve(ClassRecord& out) {
    const ObjectEntry* root = objects_.Find(root_id_);
    // A root id of 0 also ends here, because the header does not refuse it and no object can be
    // registered under it.
    if (!root) return FailResolve("the root object " + std::to_string(root_id_) + " is not in the stream");
    if (!root->is_class) {
      return FailResolve("the root object is not a class instance but a " + std::string(TypeName(values_[root->index])));
    }
    PendingClass& pending = classes_[root->index];
    const ClassMeta& meta = *pending.meta;
    // How often each value is referred to: the last reference takes the value, earlier ones copy it.
    for (const Slot& slot : pending.slots)
      if (slot.reference != 0)
        if (ObjectEntry* target = objects_.Find(slot.reference)) ++target->uses;
    out.name = meta.name;
    // The name can be moved out of the table because Resolve runs once and looks up no other
    // library. The entry exists, as ReadClassMetadata has checked.
    if (!meta.system) out.library_name = std::move(*libraries_.Find(meta.library_id));
    out.members.clear();
    out.members.reserve(meta.members.size());
    for (std::size_t i = 0; i < meta.members.size(); ++i) {
      const MemberInfo& info = meta.members[i];
      Slot& slot = pending.slots[i];
      Value value;
      if (slot.reference != 0) {
        ObjectEntry* target = objects_.Find(slot.reference);
        // The first place where a reference to an unknown id is noticed; the counting loop above
        // passes over it.
        if (!target) {
          return FailResolve("member " + Quoted(info.name) + " refers to object " + std::to_string(slot.reference) +
                             ", which is not in the stream");
        }
        if (target->is_class) {
          // Both cases fail; the separate test only gives a cycle its own message.
          if (slot.reference == root_id_) {
            return FailResolve("member " + Quoted(info.name) + " refers back to the root object (a reference cycle)");
          }
          return FailResolve("member " + Quoted(info.name) + " refers to a class instance; only primitive members are accepted");
        }
        // With three members referring to one array, uses starts at 3: the first two get copies
        // and the third takes the original. Moving any earlier would leave the later members an
        // emptied value.
        if (--target->uses == 0) {
          value = std::move(values_[target->index]);
        } else {
          value = values_[target->index];
        }
      } else {
        value = std::move(slot.value);
      }
      // Checked this late because a referenced object's type is not known before the whole stream
      // has been read. It also catches a null in place of a declared type that has no room for it.
      if (!Fits(info, value)) {
        return FailResolve("member " + Quoted(info.name) + " is declared " + DeclaredTypeName(info) + " but holds " +
                           std::string(TypeName(value)));
      }
      // The name is copied, not moved, because the metadata is const and shared.
      out.members.push_back(Member{info.name, std::move(value)});
    }
    return true;
  }

  // Not owned: the caller's bytes must stay in place until Run returns. The result holds copies
  // and does not point into them.
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::size_t member_budget_;
  std::int32_t root_id_ = 0;
  std::string error_;
  // Both are borrowed pointers into class metadata and are null outside a class, which is how Fail
  // decides what to add to a message.
  const std::string* context_class_ = nullptr;
  const std::string* context_member_ = nullptr;
  IdTable<std::string> libraries_;
  IdTable<std::shared_ptr<const ClassMeta>> metadata_;
  // A class that brings its own metadata appears both here and in metadata_, under the same id.
  IdTable<ObjectEntry, 16> objects_;
  std::vector<PendingClass> classes_;
  // Strings and arrays in the order they were registered; Resolve moves some of them out, so they
  // must not be read after it.
  std::vector<Value> values_;
};

}  // namespace

// Turns an exception into an ordinary error result, so callers have one way of failing to handle
// for what the standard library throws as well.
ReadResult Read(std::span<const std::uint8_t> bytes) {
  try {
    return StreamReader(bytes).Run();
  } catch (const std::exception& e) {
    // Sizes are checked before allocating, so this is only reached when memory itself runs out.
    ReadResult result;
    result.error = std::string("cannot decode the stream: ") + e.what();
    return result;
  }
}

}  // namespace engine::nrbf
