/*
 * Turns a game record into a JSON object and back without losing a bit. Writing copies the fields
 * in a fixed order and sends floats through FloatToJson, since JSON has no number for NaN or
 * infinity. Reading first checks that the set of keys is exact, and only then lets Reader fetch
 * and convert the values, because its lookups rely on the keys being there. The first fault ends
 * the reading and leaves its reason in the caller's error string.
 */
#include "tools/save_inspector/GameDataJson.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace save_inspector {
namespace {

// The same names ToJson writes. FromJson both requires and limits itself to this list, so a field
// added to one must be added to the other.
constexpr const char* kKeys[] = {"events_done", "index_room", "pos",      "look_dir",
                                 "events_value", "item_index", "playTime", "postprocess"};

bool ToInt32(const nlohmann::json& v, std::int32_t& out) {
  // Comes first because is_number_integer is also true for unsigned values, and one above the
  // int64 range would wrap if read as signed. 2147483648 is refused here; 1.0 is a floating-point
  // value and falls through to the final false.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(i);
    return true;
  }
  return false;
}

constexpr std::uint32_t kPlainNaN = 0x7FC00000;  // the quiet NaN of C++ and most tools
constexpr const char* kBitsPrefix = "NaN:0x";

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// JSON has no NaN or infinity; a float that is one is written as a string, so every float a save can hold
// comes back bit for bit: "Infinity", "-Infinity", "NaN", or "NaN:0x7fc00001" for any other NaN.
nlohmann::ordered_json FloatToJson(float f) {
  // Widening to double is exact, so narrowing on the way back gives the same float.
  if (std::isfinite(f)) return static_cast<double>(f);
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Compares bits because NaN never equals itself. A NaN with the sign bit set differs too and is
  // written as NaN:0xffc00000.
  if (Bits(f) == kPlainNaN) return "NaN";
  char text[32];
  std::snprintf(text, sizeof text, "%s%08x", kBitsPrefix, static_cast<unsigned>(Bits(f)));
  return text;
}

bool ToFloat(const nlohmann::json& v, float& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
      return true;
    }
    if (s == "NaN") {
      out = std::bit_cast<float>(kPlainNaN);
      return true;
    }
    const std::size_t prefix = std::char_traits<char>::length(kBitsPrefix);
    // Exactly eight digits must follow the prefix, which fills the 32 bits with no overflow in the
    // shifts below. Only lowercase digits are taken, as FloatToJson writes them.
    if (s.size() != prefix + 8 || s.compare(0, prefix, kBitsPrefix) != 0) return false;
    std::uint32_t bits = 0;
    for (std::size_t i = prefix; i < s.size(); ++i) {
      const char c = s[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      bits = bits << 4 | static_cast<std::uint32_t>(digit);
    }
    out = std::bit_cast<float>(bits);
    // NaN:0x3f800000 spells 1.0 and is refused, so a number has no second spelling. By then out
    // has been written, so callers must ignore it on false.
    return std::isnan(out);  // the bits of a number are written as the number
  }
  if (!v.is_number()) return false;
  const auto d = v.get<double>();
  // Checked while still a double, because converting a value outside float's range is undefined;
  // 1e39 stops here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Holds references only, so the JSON object and the error string must outlive it. Its lookups use
// at(), which throws on a missing key, so FromJson checks for every key beforehand.
struct Reader {
  const nlohmann::json& object;
  std::string& error;

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  bool Int(const char* key, std::int32_t& out) {
    if (!ToInt32(object.at(key), out)) return Fail(std::string(key) + " must be a 32-bit integer");
    return true;
  }

  bool Bool(const char* key, bool& out) {
    const auto& v = object.at(key);
    if (!v.is_boolean()) return Fail(std::string(key) + " must be true or false");
    out = v.get<bool>();
    return true;
  }

  template <class T, class Convert>
  bool Array(const char* key, std::vector<T>& out, const char* what, Convert convert) {
    const auto& v = object.at(key);
    if (!v.is_array()) return Fail(std::string(key) + " must be an array of " + what);
    // After a failure out keeps the elements converted so far; FromJson then drops the whole
    // record.
    out.clear();
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      // A separate variable is needed because an element of vector<bool> cannot bind to the bool&
      // that convert takes.
      T element{};
      if (!convert(v[i], element)) return Fail(std::string(key) + "[" + std::to_string(i) + "] must be " + what);
      out.push_back(element);
    }
    return true;
  }
};

}  // namespace

nlohmann::ordered_json ToJson(const game::GameData& data) {
  // The ordered type keeps insertion order, so the order of these statements is the order in the
  // output.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["events_done"] = data.events_done;
  out["index_room"] = data.index_room;
  out["pos"] = data.pos;
  // Set explicitly so that an empty look_dir is written as [] and not as null.
  out["look_dir"] = nlohmann::ordered_json::array();
  for (float f : data.look_dir) out["look_dir"].push_back(FloatToJson(f));
  out["events_value"] = data.events_value;
  out["item_index"] = data.item_index;
  out["playTime"] = data.playTime;
  out["postprocess"] = data.postprocess;
  return out;
}

std::optional<game::GameData> FromJson(const nlohmann::json& object, std::string& error) {
  if (!object.is_object()) {
    error = "the input must be one JSON object";
    return std::nullopt;
  }
  // Runs before the search for missing keys, so a misspelt key is reported under the name the user
  // typed.
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) {
      error = "unknown key \"" + key + "\"";
      return std::nullopt;
    }
  }
  for (const char* k : kKeys) {
    if (!object.contains(k)) {
      error = std::string("the key \"") + k + "\" is missing";
      return std::nullopt;
    }
  }
  game::GameData data;
  Reader r{object, error};
  const auto as_bool = [](const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  };
  // The && chain stops at the first bad field, so its message is not overwritten by a later one.
  const bool ok = r.Array<bool>("events_done", data.events_done, "booleans", as_bool) &&
                  r.Int("index_room", data.index_room) && r.Int("pos", data.pos) &&
                  r.Array<float>("look_dir", data.look_dir,
                                 "32-bit floats (numbers, or \"NaN\", \"Infinity\", \"-Infinity\", \"NaN:0x7fc00001\")",
                                 ToFloat) &&
                  r.Array<std::int32_t>("events_value", data.events_value, "32-bit integers", ToInt32) &&
                  r.Array<std::int32_t>("item_index", data.item_index, "32-bit integers", ToInt32) &&
                  r.Array<std::int32_t>("playTime", data.playTime, "32-bit integers", ToInt32) &&
                  r.Bool("postprocess", data.postprocess);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace save_inspector
