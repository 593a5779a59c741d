#pragma once
/// Writer of the .NET binary serialization stream ([MS-NRBF]) for one class instance whose members are
/// primitives and single-dimension primitive arrays, laid out byte for byte as .NET's BinaryFormatter
/// lays out such an instance: header with root id 1, the library record (id 2), the class record with
/// member types, primitive members inline and array members as references, then one ArraySinglePrimitive
/// per array member in member order (ids 3, 4, ...; an empty array is still a full record), message end.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf {

struct ClassRecord;

struct WriteResult {
  std::vector<std::uint8_t> bytes;  ///< the stream, when error is empty
  std::string error;                ///< why the record cannot be written
};

/// Encodes record. Members must be primitives (not null, not strings) or primitive arrays; a record with
/// an empty library name is written as a system class, without a library record. Never throws.
WriteResult Write(const ClassRecord& record);

}  // namespace engine::nrbf
