/*
 * Turns values and type codes into readable names. TypeName works from the alternative a Value
 * currently holds, PrimitiveTypeName from a wire code, and neither looks at the stored data.
 */
#include "engine/nrbf/Value.h"

#include <type_traits>

#include "engine/nrbf/Primitives.h"

namespace engine::nrbf {
namespace {

// Tells vectors from the other alternatives. Element exists only in the specialization below, so
// it may be named only where value is true.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

}  // namespace

// The branch is chosen at compile time for each alternative, so a type added to Value needs a
// branch or a PrimitiveTraits entry. std::visit throws std::bad_variant_access on a valueless
// variant.
std::string_view TypeName(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string_view {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Null>) {
          return "null";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return "String";
        } else if constexpr (IsVector<T>::value) {
          return detail::PrimitiveTraits<typename IsVector<T>::Element>::kArrayName;
        } else {
          return detail::PrimitiveTraits<T>::kName;
        }
      },
      value);
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // Reached by codes outside the enumerators, such as 4, which the enum's std::uint8_t base can
  // still hold.
  return "unknown";
}

}  // namespace engine::nrbf
