#pragma once
/// Reading the build index a developer types into the main menu's jump field.
#include <optional>
#include <string_view>

namespace game {

/// The whole decimal number in text: an optional sign, digits, blanks allowed around it. Empty for
/// anything else (letters, a lone sign, an empty text) and for a number outside a 32-bit integer.
[[nodiscard]] std::optional<int> ParseBuildIndex(std::string_view text);

}  // namespace game
