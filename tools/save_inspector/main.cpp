// porcelain-save: prints a saved game as JSON, or writes one from JSON given on standard input.
//
//   porcelain-save dump FILE    the saved game in FILE, as one JSON object, on standard output
//   porcelain-save write FILE   reads that object on standard input and writes FILE the way the game does
//
// Both exit 1 with one message on standard error, and write nothing, when the input is not usable. What dump
// prints, write gives back as the same record, one the game would not load included (both say so in a note
// on standard error).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SafeFile.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveSystem.h"
#include "game/core/save/SaveValidation.h"
#include "tools/save_inspector/GameDataJson.h"

namespace {

constexpr const char* kUsage =
    "usage: porcelain-save dump FILE    print the saved game in FILE as JSON\n"
    "       porcelain-save write FILE   write FILE from the JSON object on standard input\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "porcelain-save: %s\n", message.c_str());
  return 1;
}

int Dump(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  switch (engine::ReadRegularFile(path, game::SaveSystem::kMaxFileBytes, engine::Links::Follow, bytes, error)) {
    case engine::ReadStatus::Missing: return Fail("there is no file at " + path);
    case engine::ReadStatus::Failed: return Fail(error);
    case engine::ReadStatus::Ok: break;
  }
  const game::DecodedGameData decoded = game::DecodeGameData(bytes);
  if (!decoded.data) return Fail(path + " is not a saved game: " + decoded.error);

  const std::string text = save_inspector::ToJson(*decoded.data).dump(1) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write to standard output");
  }
  if (const auto problem = game::FindSaveProblem(*decoded.data, game::SaveLimits{})) {
    std::fprintf(stderr, "porcelain-save: note: the game would not load this file: %s\n", problem->c_str());
  }
  return 0;
}

int Write(const std::string& path) {
  const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) return Fail("cannot read standard input");
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(input);
  } catch (const nlohmann::json::exception& e) {
    return Fail(std::string("standard input is not JSON: ") + e.what());
  }
  std::string error;
  const std::optional<game::GameData> data = save_inspector::FromJson(object, error);
  if (!data) return Fail(error);
  const game::EncodedGameData encoded = game::EncodeGameData(*data);
  if (!encoded.error.empty()) return Fail(encoded.error);
  if (!engine::WriteFileAtomically(path, encoded.bytes, true, error)) return Fail(error);
  // Written all the same: whatever dump prints, write gives back (a save placed to test the game's
  // refusal is one of the uses).
  if (const auto problem = game::FindSaveProblem(*data, game::SaveLimits{})) {
    std::fprintf(stderr, "porcelain-save: note: the game would not load this file: %s\n", problem->c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") return Dump(std::string(args[1]));
  if (args.size() == 2 && args[0] == "write") return Write(std::string(args[1]));
  std::fputs(kUsage, stderr);
  return 1;
}
