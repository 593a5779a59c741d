/*
 * Checks by its text alone, without touching the disk, that a path is relative and has no ".."
 * segment, and joins only such paths to a folder.
 */
#include "engine/core/Paths.h"

namespace engine {

bool Paths::IsSafeRelative(const std::string& rel) {
  if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos)
    return false;
  if (rel.size() > 1 && rel[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // Whole segments are compared: "a/../b" fails at its second one, "a..b" passes.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string Paths::Resolve(const std::string& folder, const std::string& rel, std::string& error) {
  if (!IsSafeRelative(rel)) {
    error = "\"" + rel + "\" is not a relative path inside " + folder;
    return {};
  }
  return folder + "/" + rel;
}

}  // namespace engine
