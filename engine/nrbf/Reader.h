#pragma once
/// Reader of the .NET binary serialization stream ([MS-NRBF]) for one class instance whose members are
/// primitives, strings and single-dimension primitive arrays.
///
/// The reader trusts nothing in the bytes: every count and length is checked against the bytes that remain
/// before anything is allocated, object ids may be any non-zero numbers in any order (references are
/// resolved once the whole stream is read), and bytes after the message end are ignored. Streams that
/// need anything else (class-typed members, BinaryArray, object arrays, remoting calls, reference cycles,
/// duplicate ids, a missing root) are rejected with a reason instead of being half-built.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/nrbf/ClassRecord.h"

namespace engine::nrbf {

struct ReadResult {
  std::optional<ClassRecord> root;  ///< the root object, when the stream is accepted
  std::string error;                ///< why the stream was rejected, when root is empty
};

/// Decodes bytes into the root class instance. Never throws; the bytes are not kept.
ReadResult Read(std::span<const std::uint8_t> bytes);

}  // namespace engine::nrbf
