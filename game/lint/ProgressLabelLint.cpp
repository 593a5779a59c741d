// The start scene's labelled lists against the names the code uses (game/core/Progress.h): a list that
// grew, shrank or moved an entry would make a name point at another flag or sound, silently.
#include <string_view>

#include "game/core/Progress.h"
#include "game/lint/GameLint.h"

namespace game {
namespace {

constexpr const char* kNamesHeader = "game/core/Progress.h";

// N is deduced from the table of names, so the expected length follows the table by itself. A
// wrong length and each wrong label are separate errors: 11 labels against 12 names give one
// length error, plus one for every shared position whose text differs.
template <class E, std::size_t N>
void CheckList(const std::string& file, const char* list, const char* kind, const std::array<Labelled<E>, N>& names,
               const std::vector<std::string>& labels, std::vector<std::string>& errors) {
  const std::string where = file + ": " + list;
  if (labels.size() != N)
    errors.push_back(where + ": " + std::to_string(labels.size()) + (labels.size() == 1 ? " entry" : " entries") +
                     ", but the game names " + std::to_string(N) + " (" + kNamesHeader + ")");
  // Stops at the shorter of the two, so neither is read past its end. An entry inserted at 2
  // shifts the later ones, and each position from there whose label no longer matches is reported.
  for (std::size_t i = 0; i < N && i < labels.size(); ++i) {
    if (labels[i] == names[i].label) continue;
    errors.push_back(where + "/" + std::to_string(i) + ": " + kind + " " + std::to_string(i) + " '" +
                     std::string(names[i].label) + "' is labelled \"" + labels[i] + "\" here");
  }
}

}  // namespace

// The label is added only when kind has a table and index lies inside it; otherwise the result is
// the bare pair, such as "pool 7" or "flag -1".
std::string NameOf(std::string_view kind, long long index) {
  std::string name = std::string(kind) + " " + std::to_string(index);
  // Generic because the four tables differ in type.
  const auto label = [&](const auto& table) {
    if (index >= 0 && static_cast<std::size_t>(index) < table.size())
      name += " '" + std::string(table[static_cast<std::size_t>(index)].label) + "'";
  };
  if (kind == "flag") label(kFlagLabels);
  else if (kind == "value") label(kValueLabels);
  else if (kind == "sound") label(kSfxLabels);
  else if (kind == "music") label(kMusicLabels);
  return name;
}

// The second argument is the list's name in the start scene, used to locate the error; the third
// is the same word NameOf takes for that table.
void CheckProgressLabels(const std::string& file, const StartLabels& data, std::vector<std::string>& errors) {
  CheckList(file, "events", "flag", kFlagLabels, data.flags, errors);
  CheckList(file, "events_int", "value", kValueLabels, data.values, errors);
  CheckList(file, "effect_sounds", "sound", kSfxLabels, data.sounds, errors);
  CheckList(file, "background_sounds", "music", kMusicLabels, data.music, errors);
}

void CheckSpareFlags(const std::vector<engine::IndexUse>& uses, std::vector<std::string>& errors) {
  for (const engine::IndexUse& u : uses) {
    // The range is checked before the cast to ProgressFlag below, so IsSpare only sees numbers
    // that have an entry in kFlagLabels. Numbers outside it are skipped without a message.
    if (u.kind != "flag" || u.value < 0 || u.value >= static_cast<long long>(kFlagLabels.size())) continue;
    if (!IsSpare(static_cast<ProgressFlag>(u.value))) continue;
    errors.push_back(u.file + ": " + u.path + ": " + NameOf("flag", u.value) + " is spare: name it in " + kNamesHeader +
                     " and in the start scene before a room uses it");
  }
}

}  // namespace game
