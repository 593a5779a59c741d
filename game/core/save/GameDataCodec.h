#pragma once
/// The save file's bytes for a GameData and back. No disk access here, so encoding and decoding can be
/// measured and fuzzed apart from file handling.
///
/// Decoding accepts any stream whose root object is a class named "GameData", whatever its object ids,
/// member order or extra members. Each member must have its own type (Int32, Boolean, Boolean[], Single[],
/// Int32[]). A missing or null array member reads as an empty array (the lists it would fill keep their
/// values); a missing index_room, pos or postprocess makes the file unusable, since nothing in the file
/// says what they were.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/save/GameData.h"

namespace game {

struct EncodedGameData {
  std::vector<std::uint8_t> bytes;  ///< the whole file, when error is empty
  std::string error;
};

struct DecodedGameData {
  std::optional<GameData> data;  ///< the record, when the bytes hold one
  std::string error;             ///< why they do not
};

/// Sets the short name of the game's code library that saves name in their library record. An empty
/// name restores the build's default (PORCELAIN_LIBRARY_NAME). Readers never look at it.
void SetLibraryShortName(std::string short_name);
const std::string& LibraryShortName();
/// The library record's text: the short name followed by ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
std::string LibraryDisplayName();

/// The save file for data, laid out as .NET's BinaryFormatter writes the record. Never throws.
EncodedGameData EncodeGameData(const GameData& data);

/// The record held by bytes, or why there is none. Never throws; checks types, not list sizes (see
/// FindSaveProblem for that).
DecodedGameData DecodeGameData(std::span<const std::uint8_t> bytes);

}  // namespace game
