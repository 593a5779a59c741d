/*
 * Turns JSON text, given directly or read from a file, into a document, and reports a failure as
 * one message in the caller's list. ReadJsonFile gets the text through ReadRegularFile and hands
 * it to ParseJson, which checks the size and then parses under a nesting limit. Callers must look
 * at the returned bool before using out.
 */
#include "engine/data/JsonFile.h"

namespace engine {
namespace {

// Leaves the parser from inside its callback; a type of its own lets ParseJson tell this stop from
// the library's errors.
struct TooDeep {};

}  // namespace

bool ParseJson(const std::string& text, const std::string& display, nlohmann::json& out,
               std::vector<std::string>& errors) {
  if (text.size() > kMaxJsonBytes) {
    errors.push_back(display + ": not valid JSON (" + std::to_string(text.size()) + " bytes, more than the " +
                     std::to_string(kMaxJsonBytes) + " a data file can be)");
    return false;
  }
  // The parser itself keeps no stack, but everything that walks the result does.
  const nlohmann::json::parser_callback_t depth_limit = [](int depth, nlohmann::json::parse_event_t event,
                                                           nlohmann::json&) {
    // The outermost list or object starts at depth 0, so 256 nested levels pass and the 257th, at
    // depth 256, throws.
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    out = nlohmann::json::parse(text, depth_limit, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const TooDeep&) {
    errors.push_back(display + ": not valid JSON (lists and objects nested more than " +
                     std::to_string(kMaxJsonDepth) + " deep)");
    // The failed parse assigned nothing, so this clears whatever out held before the call.
    out = nullptr;
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax errors: a number too large for a double (1e999) is an out_of_range error.
    errors.push_back(display + ": not valid JSON (" + e.what() + ")");
    out = nullptr;
    return false;
  }
  return true;
}

bool ReadJsonFile(const std::string& path, const std::string& display, nlohmann::json& out,
                  std::vector<std::string>& errors, Links links) {
  std::string text, error;
  switch (ReadRegularFile(path, kMaxJsonBytes, links, text, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing:
      errors.push_back(display + ": cannot be opened (there is no such file)");
      return false;
    case ReadStatus::Failed:
      errors.push_back(display + ": cannot be read (" + error + ")");
      return false;
  }
  return ParseJson(text, display, out, errors);
}

}  // namespace engine
