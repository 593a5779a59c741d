#pragma once
/// Base64 (RFC 4648, with padding): how bytes travel inside the JSON of the game-services requests.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
/// The bytes, or nothing for text that is not canonical padded base64 (no blanks, no line breaks).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
