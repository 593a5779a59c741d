#pragma once
/// A saved game as one JSON object keyed by the eight member names, in file order.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/save/GameData.h"

namespace save_inspector {

/// The object: events_done as booleans, look_dir as numbers (a float that is not a number or infinite as a
/// string: "NaN", "Infinity", "-Infinity", or "NaN:0xXXXXXXXX" with the bits of any other NaN), the rest
/// integers and a boolean. FromJson reads back exactly what it gives, bit for bit.
nlohmann::ordered_json ToJson(const game::GameData& data);

/// The record the object describes, or nothing with the reason in error. Every key must be present with
/// its own type, and no other key may be.
std::optional<game::GameData> FromJson(const nlohmann::json& object, std::string& error);

}  // namespace save_inspector
