// modules: engine_nrbf
// Arbitrary bytes into the stream reader. It must never crash, leak or allocate beyond the input's size,
// must give a reason whenever it refuses, and whatever it accepts must write and read back unchanged. The
// quick reader of the saved game's layout must take nothing the general reader refuses, and read alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <variant>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/ShapeReader.h"
#include "engine/nrbf/Writer.h"

namespace nrbf = engine::nrbf;

namespace {

bool Writable(const nrbf::ClassRecord& record) {
  for (const nrbf::Member& m : record.members) {
    if (std::holds_alternative<nrbf::Null>(m.value) || std::holds_alternative<std::string>(m.value)) return false;
  }
  return true;
}

}  // namespace

// The saved game's members (the bytes need not name them: most inputs are simply declined).
constexpr nrbf::MemberShape kShape[8] = {
    {"events_done", nrbf::PrimitiveType::Boolean, true}, {"index_room", nrbf::PrimitiveType::Int32, false},
    {"pos", nrbf::PrimitiveType::Int32, false},          {"look_dir", nrbf::PrimitiveType::Single, true},
    {"events_value", nrbf::PrimitiveType::Int32, true},  {"item_index", nrbf::PrimitiveType::Int32, true},
    {"playTime", nrbf::PrimitiveType::Int32, true},      {"postprocess", nrbf::PrimitiveType::Boolean, false}};

// Bytes compared through the writer, so NaNs count as the same.
bool SameValue(const nrbf::Value& a, const nrbf::Value& b) {
  nrbf::ClassRecord ra, rb;
  ra.name = rb.name = "x";
  ra.members.push_back({"v", a});
  rb.members.push_back({"v", b});
  return nrbf::Write(ra).bytes == nrbf::Write(rb).bytes;
}

void CheckShapeReader(const std::uint8_t* data, std::size_t size, const nrbf::ReadResult& read) {
  nrbf::Value values[8];
  std::string_view library;
  if (!nrbf::ReadShape({data, size}, "GameData", kShape, values, library)) return;
  if (!read.root || read.root->name != "GameData" || read.root->library_name != library ||
      read.root->members.size() != 8)
    std::abort();
  for (std::size_t i = 0; i < 8; ++i)
    if (read.root->members[i].name != kShape[i].name || !SameValue(read.root->members[i].value, values[i]))
      std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nrbf::ReadResult read = nrbf::Read({data, size});
  CheckShapeReader(data, size, read);
  if (!read.root) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  if (!read.error.empty()) std::abort();
  std::set<std::string> names;
  for (const nrbf::Member& m : read.root->members) {
    if (!names.insert(m.name).second) std::abort();
  }

  const nrbf::WriteResult first = nrbf::Write(*read.root);
  if (first.error.empty() != Writable(*read.root)) std::abort();
  if (!first.error.empty()) return 0;
  const nrbf::ReadResult again = nrbf::Read(first.bytes);
  if (!again.root) std::abort();
  // Bytes, not values, are compared, so a NaN read back counts as the same.
  const nrbf::WriteResult second = nrbf::Write(*again.root);
  if (second.bytes != first.bytes) std::abort();
  return 0;
}
