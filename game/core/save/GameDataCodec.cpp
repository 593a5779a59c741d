/*
 * Turns a GameData into the bytes of a save file and back. Encoding copies the data into a
 * per-thread record whose eight slots are fixed in order and type, then hands it to the nrbf
 * writer. Decoding first tries the one expected layout and, when that does not match, parses a
 * general record and takes the members out by name. The library short name is state shared by the
 * whole process: it goes into what is encoded and plays no part in decoding. Writer and reader
 * failures come back as text in the result's error.
 */
#include "game/core/save/GameDataCodec.h"

#include <utility>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/ShapeReader.h"
#include "engine/nrbf/Writer.h"

#ifndef PORCELAIN_LIBRARY_NAME
#error "PORCELAIN_LIBRARY_NAME must be defined by the build (the short name written into saves)"
#endif

namespace game {
namespace {

constexpr const char* kClassName = "GameData";
constexpr const char* kLibrarySuffix = ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Held inside a function so that it is set up on first use, whatever the order in which other
// static objects are initialised.
std::string& ShortName() {
  static std::string name = PORCELAIN_LIBRARY_NAME;
  return name;
}

// Compares exact names from the front, so with duplicate names the first one wins. The pointer
// leads into the record and holds only while its members are not resized.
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
  // There is no conversion: an Int32 of 1 does not pass for a Boolean true.
  if (const T* v = std::get_if<T>(value)) {
    out = *v;
    return true;
  }
  // The default value wrapped in a Value is there only to get the name of the expected type.
  error = std::string("member ") + name + " is " + std::string(engine::nrbf::TypeName(*value)) + ", not " +
          std::string(engine::nrbf::TypeName(engine::nrbf::Value(T{})));
  return false;
}

// An array member, moved out of the record; absent and null both mean no entries.
template <class T>
bool TakeArray(engine::nrbf::ClassRecord& record, const char* name, std::vector<T>& out, std::string& error) {
  engine::nrbf::Value* value = FindMember(record, name);
  // Cleared first so that an absent or null member leaves an empty list, not what the caller had
  // in it.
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

// The record's shape, every member empty, for EncodeGameData to fill.
engine::nrbf::ClassRecord EmptyRecord() {
  engine::nrbf::ClassRecord r;
  r.name = kClassName;
  r.members.resize(8);
  const char* names[8] = {"events_done", "index_room", "pos", "look_dir", "events_value", "item_index", "playTime",
                          "postprocess"};
  for (int i = 0; i < 8; ++i) r.members[static_cast<size_t>(i)].name = names[i];
  // emplace fixes the type each slot holds. EncodeGameData fetches the vectors with std::get,
  // which throws when a slot holds another type, so positions and types here must agree with the
  // ones used there.
  r.members[0].value.emplace<std::vector<bool>>();
  r.members[1].value.emplace<std::int32_t>(0);
  r.members[2].value.emplace<std::int32_t>(0);
  r.members[3].value.emplace<std::vector<float>>();
  r.members[4].value.emplace<std::vector<std::int32_t>>();
  r.members[5].value.emplace<std::vector<std::int32_t>>();
  r.members[6].value.emplace<std::vector<std::int32_t>>();
  r.members[7].value.emplace<bool>(false);
  return r;
}

}  // namespace

void SetLibraryShortName(std::string short_name) {
  ShortName() = short_name.empty() ? std::string(PORCELAIN_LIBRARY_NAME) : std::move(short_name);
}

// The reference is to the live string, so a later SetLibraryShortName shows through it.
const std::string& LibraryShortName() { return ShortName(); }

std::string LibraryDisplayName() { return ShortName() + kLibrarySuffix; }

EncodedGameData EncodeGameData(const GameData& data) {
  // The record is built once per thread and its members reassigned in place: a save then allocates only
  // the bytes it returns (saves happen on every room entry, and the codec is measured against the
  // runtime the format comes from).
  thread_local engine::nrbf::ClassRecord record = EmptyRecord();
  thread_local std::string short_name_used;
  // An empty library_name marks this thread's first call; the comparison catches a short name
  // changed since this thread last encoded. Otherwise the text built earlier is reused.
  if (record.library_name.empty() || short_name_used != ShortName()) {
    short_name_used = ShortName();
    record.library_name = LibraryDisplayName();
  }
  auto& m = record.members;
  // Assigning through the reference reuses the vector's capacity where it suffices, and replaces
  // all that the previous save left in the slot.
  std::get<std::vector<bool>>(m[0].value) = data.events_done;
  m[1].value = data.index_room;
  m[2].value = data.pos;
  std::get<std::vector<float>>(m[3].value) = data.look_dir;
  std::get<std::vector<std::int32_t>>(m[4].value) = data.events_value;
  std::get<std::vector<std::int32_t>>(m[5].value) = data.item_index;
  std::get<std::vector<std::int32_t>>(m[6].value) = data.playTime;
  m[7].value = data.postprocess;
  engine::nrbf::WriteResult written = engine::nrbf::Write(record);
  return EncodedGameData{std::move(written.bytes), std::move(written.error)};
}

DecodedGameData DecodeGameData(std::span<const std::uint8_t> bytes) {
  DecodedGameData result;
  // The layout every save of ours (and of .NET) has, read without building a record; any other layout,
  // or any fault, goes through the general reader, which accepts exactly the same streams.
  using engine::nrbf::MemberShape;
  using engine::nrbf::PrimitiveType;
  // The order must agree with the std::get calls below, since values[i] belongs to kShape[i]; the
  // closing true marks an array.
  static constexpr MemberShape kShape[8] = {
      {"events_done", PrimitiveType::Boolean, true}, {"index_room", PrimitiveType::Int32, false},
      {"pos", PrimitiveType::Int32, false},          {"look_dir", PrimitiveType::Single, true},
      {"events_value", PrimitiveType::Int32, true},  {"item_index", PrimitiveType::Int32, true},
      {"playTime", PrimitiveType::Int32, true},      {"postprocess", PrimitiveType::Boolean, false}};
  engine::nrbf::Value values[8];
  std::string_view library;
  if (engine::nrbf::ReadShape(bytes, kClassName, kShape, values, library)) {
    GameData& data = result.data.emplace();
    data.events_done = std::move(std::get<std::vector<bool>>(values[0]));
    data.index_room = std::get<std::int32_t>(values[1]);
    data.pos = std::get<std::int32_t>(values[2]);
    data.look_dir = std::move(std::get<std::vector<float>>(values[3]));
    data.events_value = std::move(std::get<std::vector<std::int32_t>>(values[4]));
    data.item_index = std::move(std::get<std::vector<std::int32_t>>(values[5]));
    data.playTime = std::move(std::get<std::vector<std::int32_t>>(values[6]));
    data.postprocess = std::get<bool>(values[7]);
    return result;
  }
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
  // Filled apart from result, so that a fault in a late member leaves result.data empty instead of
  // half filled.
  GameData data;
  std::string& error = result.error;
  // The chain stops at the first member that fails, so error names that one: without pos it reads
  // "member pos is missing" and look_dir is not tried.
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
