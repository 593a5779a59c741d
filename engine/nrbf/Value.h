#pragma once
/// The values a decoded class member can hold: the stream format's primitives, strings, single-dimension
/// primitive arrays and null. Nothing else is ever built from a stream.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

/// Primitive type codes; the numbers are the ones on the wire.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// A member that holds no object.
struct Null {
  bool operator==(const Null&) const = default;
};

/// A decimal number kept as its invariant-culture text ("-12.50"), exactly as the stream stores it.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};

using Value = std::variant<Null, bool, std::uint8_t, std::int8_t, char16_t, std::int16_t, std::uint16_t, std::int32_t,
                           std::uint32_t, std::int64_t, std::uint64_t, float, double, Decimal, std::string,
                           std::vector<bool>, std::vector<std::uint8_t>, std::vector<std::int8_t>,
                           std::vector<char16_t>, std::vector<std::int16_t>, std::vector<std::uint16_t>,
                           std::vector<std::int32_t>, std::vector<std::uint32_t>, std::vector<std::int64_t>,
                           std::vector<std::uint64_t>, std::vector<float>, std::vector<double>, std::vector<Decimal>>;

/// The type of a value as error messages name it: "Int32", "Single[]", "String", "null".
std::string_view TypeName(const Value& value);

/// The name of a primitive type code ("Boolean"), or "unknown" for a number that is not one.
std::string_view PrimitiveTypeName(PrimitiveType type);

}  // namespace engine::nrbf
