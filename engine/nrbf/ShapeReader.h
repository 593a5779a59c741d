#pragma once
/// A quick reader for the one layout the writer (and .NET's BinaryFormatter) gives an instance of a known
/// class of primitive and primitive-array members: header with root id 1, the library record (id 2), the
/// class record with member types, primitive members inline, array members as references to ids 3, 4, ...
/// in member order, one ArraySinglePrimitive each, message end.
///
/// It reads such a stream with no allocation beyond the arrays themselves. It trusts the bytes no more than
/// Read does (every length is checked against the bytes left before anything is allocated, every name is
/// checked as UTF-8), and it accepts nothing that Read would refuse: a stream it does not take, for any
/// reason, is left to Read, which accepts every layout and says why it refuses one.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/nrbf/Value.h"

namespace engine::nrbf {

/// One member of a known class: its name, its primitive type, and whether it is an array of it.
struct MemberShape {
  std::string_view name;
  PrimitiveType type;
  bool array;
};

/// Reads bytes as an instance of the class named class_name with exactly these members in this order.
/// On true, out[i] holds member i's value (a primitive of its type, or a std::vector of it) and
/// library_name views the library record's name inside bytes. False means "not this layout"; out is then
/// unspecified and the caller should use Read.
[[nodiscard]] bool ReadShape(std::span<const std::uint8_t> bytes, std::string_view class_name,
                             std::span<const MemberShape> members, std::span<Value> out,
                             std::string_view& library_name);

}  // namespace engine::nrbf
