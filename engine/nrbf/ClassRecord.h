#pragma once
/// A decoded class instance: its name, the library that defines it and its members in stream order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Value.h"

namespace engine::nrbf {

struct Member {
  std::string name;
  Value value;
};

struct ClassRecord {
  std::string name;          ///< full class name as written ("GameData")
  std::string library_name;  ///< display name of the defining library; empty for a system class
  std::vector<Member> members;

  /// The value of the member with that name, or nullptr. Names are unique in a decoded record.
  /// The pointer stays valid while the record is not changed.
  const Value* Find(std::string_view member_name) const;
};

}  // namespace engine::nrbf
