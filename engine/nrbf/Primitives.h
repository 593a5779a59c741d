#pragma once
/// Compile-time facts about each primitive element type: its type code, its name, and the fewest bytes
/// one element takes on the wire (what the reader checks a declared count against).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/nrbf/Value.h"

namespace engine::nrbf::detail {

template <class T>
struct PrimitiveTraits;

#define PORCELAIN_NRBF_PRIMITIVE(T, CODE, NAME, MIN_BYTES)                 \
  template <>                                                              \
  struct PrimitiveTraits<T> {                                              \
    static constexpr PrimitiveType kType = PrimitiveType::CODE;            \
    static constexpr std::string_view kName = NAME;                        \
    static constexpr std::string_view kArrayName = NAME "[]";              \
    static constexpr std::size_t kMinBytes = MIN_BYTES;                    \
  };

PORCELAIN_NRBF_PRIMITIVE(bool, Boolean, "Boolean", 1)
PORCELAIN_NRBF_PRIMITIVE(std::uint8_t, Byte, "Byte", 1)
PORCELAIN_NRBF_PRIMITIVE(std::int8_t, SByte, "SByte", 1)
PORCELAIN_NRBF_PRIMITIVE(char16_t, Char, "Char", 1)  // UTF-8, one to three bytes
PORCELAIN_NRBF_PRIMITIVE(std::int16_t, Int16, "Int16", 2)
PORCELAIN_NRBF_PRIMITIVE(std::uint16_t, UInt16, "UInt16", 2)
PORCELAIN_NRBF_PRIMITIVE(std::int32_t, Int32, "Int32", 4)
PORCELAIN_NRBF_PRIMITIVE(std::uint32_t, UInt32, "UInt32", 4)
PORCELAIN_NRBF_PRIMITIVE(std::int64_t, Int64, "Int64", 8)
PORCELAIN_NRBF_PRIMITIVE(std::uint64_t, UInt64, "UInt64", 8)
PORCELAIN_NRBF_PRIMITIVE(float, Single, "Single", 4)
PORCELAIN_NRBF_PRIMITIVE(double, Double, "Double", 8)
PORCELAIN_NRBF_PRIMITIVE(Decimal, Decimal, "Decimal", 2)  // length byte and at least one digit

#undef PORCELAIN_NRBF_PRIMITIVE

}  // namespace engine::nrbf::detail
