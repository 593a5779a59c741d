// modules: engine_nrbf
// Arbitrary bytes into the stream reader. It must never crash, leak or allocate beyond the input's size,
// must give a reason whenever it refuses, and whatever it accepts must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <variant>

#include "engine/nrbf/ClassRecord.h"
#include "engine/nrbf/Reader.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nrbf::ReadResult read = nrbf::Read({data, size});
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
