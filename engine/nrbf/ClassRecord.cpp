/*
 * Finds a member by scanning in stream order and comparing whole names exactly.
 */
#include "engine/nrbf/ClassRecord.h"

namespace engine::nrbf {

const Value* ClassRecord::Find(std::string_view member_name) const {
  for (const Member& member : members) {
    if (member.name == member_name) return &member.value;
  }
  return nullptr;
}

}  // namespace engine::nrbf
