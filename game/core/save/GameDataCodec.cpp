#include "game/core/save/GameDataCodec.h"

#include <utility>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#ifndef PORCELAIN_LIBRARY_NAME
#error "PORCELAIN_LIBRARY_NAME must be defined by the build (the short name written into saves)"
#endif

namespace game {
namespace {

constexpr const char* kClassName = "GameData";
constexpr const char* kLibrarySuffix = ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string& ShortName() {
  static std::string name = PORCELAIN_LIBRARY_NAME;
  return name;
}

engine::nrbf::Value* FindMember(engine::nrbf::ClassRecord& record, std::string_view name) {
  for (engine::nrbf::Member& member : record.members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

// A scalar member that must be present with exactly its own type.
template <class T>
bool TakeScalar(engine::nrbf::ClassRecord& record, const char* name, T& out, std::string& error) {
  const engine::nrbf::Value* value = FindMember(record, name);
  if (!value) {
    error = std::string("member ") + name + " is missing";
    return false;
  }
  if (const T* v = std::get_if<T>(value)) {
    out = *v;
    return true;
  }
  error = std::string("member ") + name + " is " + std::string(engine::nrbf::TypeName(*value)) + ", not " +
          std::string(engine::nrbf::TypeName(engine::nrbf::Value(T{})));
  return false;
}

// An array member, moved out of the record; absent and null both mean no entries.
template <class T>
bool TakeArray(engine::nrbf::ClassRecord& record, const char* name, std::vector<T>& out, std::string& error) {
  engine::nrbf::Value* value = FindMember(record, name);
  out.clear();
  if (!value || std::holds_alternative<engine::nrbf::Null>(*value)) return true;
  if (auto* v = std::get_if<std::vector<T>>(value)) {
    out = std::move(*v);
    return true;
  }
  error = std::string("member ") + name + " is " + std::string(engine::nrbf::TypeName(*value)) + ", not " +
          std::string(engine::nrbf::TypeName(engine::nrbf::Value(std::vector<T>{})));
  return false;
}

}  // namespace

void SetLibraryShortName(std::string short_name) {
  ShortName() = short_name.empty() ? std::string(PORCELAIN_LIBRARY_NAME) : std::move(short_name);
}

const std::string& LibraryShortName() { return ShortName(); }

std::string LibraryDisplayName() { return ShortName() + kLibrarySuffix; }

EncodedGameData EncodeGameData(const GameData& data) {
  engine::nrbf::ClassRecord record;
  record.name = kClassName;
  record.library_name = LibraryDisplayName();
  record.members.reserve(8);
  record.members.push_back({"events_done", data.events_done});
  record.members.push_back({"index_room", data.index_room});
  record.members.push_back({"pos", data.pos});
  record.members.push_back({"look_dir", data.look_dir});
  record.members.push_back({"events_value", data.events_value});
  record.members.push_back({"item_index", data.item_index});
  record.members.push_back({"playTime", data.playTime});
  record.members.push_back({"postprocess", data.postprocess});
  engine::nrbf::WriteResult written = engine::nrbf::Write(record);
  return EncodedGameData{std::move(written.bytes), std::move(written.error)};
}

DecodedGameData DecodeGameData(std::span<const std::uint8_t> bytes) {
  DecodedGameData result;
  engine::nrbf::ReadResult read = engine::nrbf::Read(bytes);
  if (!read.root) {
    result.error = std::move(read.error);
    return result;
  }
  engine::nrbf::ClassRecord& root = *read.root;
  if (root.name != kClassName) {
    result.error = "the file holds a \"" + root.name + "\", not a GameData";
    return result;
  }
  GameData data;
  std::string& error = result.error;
  if (TakeArray(root, "events_done", data.events_done, error) && TakeScalar(root, "index_room", data.index_room, error) &&
      TakeScalar(root, "pos", data.pos, error) && TakeArray(root, "look_dir", data.look_dir, error) &&
      TakeArray(root, "events_value", data.events_value, error) &&
      TakeArray(root, "item_index", data.item_index, error) && TakeArray(root, "playTime", data.playTime, error) &&
      TakeScalar(root, "postprocess", data.postprocess, error)) {
    result.data = std::move(data);
  }
  return result;
}

}  // namespace game
