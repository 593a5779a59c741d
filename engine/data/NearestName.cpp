/*
 * Picks the candidate with the fewest edits from a given name, for a hint in a message. Both names
 * are folded to lower case without underscores, Distance counts the edits between them, and
 * NearestName accepts a result within a limit that grows with the name's length.
 */
#include "engine/data/NearestName.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

// Edits between a and b: insertions, deletions, substitutions and swaps of neighbours, one each.
size_t Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap costs 1 rather than two substitutions: "spede" to "speed" is 1.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates) {
  const std::string folded = Folded(name);
  // A 5-letter name allows 1 edit, a 12-letter one 4.
  const size_t allowed = std::max<size_t>(1, folded.size() / 3);
  std::string_view best;
  size_t best_distance = allowed + 1;
  for (std::string_view c : candidates) {
    const size_t d = Distance(folded, Folded(c));
    // Strictly less, so the earlier candidate wins a tie.
    if (d < best_distance) {
      best = c;
      best_distance = d;
    }
  }
  return std::string(best);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates) {
  const std::string n = NearestName(name, candidates);
  return n.empty() ? std::string() : " (did you mean \"" + n + "\"?)";
}

}  // namespace engine
