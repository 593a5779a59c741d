#pragma once
/// The one rule for texts kept in three languages: the version shown is the one of `GameManager::language_`,
/// chosen at the moment it is shown. Every component with three-language texts picks through this helper:
///
///   ui->WriteText(InLanguage(phrase, phrase_english, phrase_italian));
///   current_list = InLanguage(sentences_esp, sentences_english, sentences_it);
///
/// A language outside the three selects no version: the helper gives an empty text (an empty string, an
/// empty list), and a component shows that as it would any empty text. It never keeps the text shown before.
#include "game/core/GameManager.h"
#include "game/core/GameTypes.h"

namespace game {

/// The version for language l, or an empty T for a language outside the three.
template <class T>
const T& InLanguage(Language l, const T& spanish, const T& english, const T& italian) {
  static const T none{};
  switch (l) {
    case Language::spanish: return spanish;
    case Language::english: return english;
    case Language::italian: return italian;
  }
  return none;
}

/// The version for the registered game manager's language (throws, as GM() does, when there is none).
template <class T>
const T& InLanguage(const T& spanish, const T& english, const T& italian) {
  return InLanguage(GM().language_, spanish, english, italian);
}

}  // namespace game
