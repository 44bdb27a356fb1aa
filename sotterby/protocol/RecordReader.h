// Reading packed server records: a record is copied out of the message only
// after its size checked out, so handlers work on an aligned, typed copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/records/PackedRecord.h"

namespace sotterby {

// Outcome of reading one server message or scene.
enum class ReadResult {
  Ok,          // size and contents check out
  BadSize,     // the record is not of the size its sub-command or status needs
  BadContent,  // a chair, card, count or index out of range
  Ignored,     // a sub-command or status the client accepts and does not read
};

// Reads a record of exactly sizeof(T) bytes, checks its ranges with the
// IsValidRecord overload of T and stores it in `out` (a variant).
template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, Variant& out) {
  T record;
  if (!tc::ReadExact(data, size, record)) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  out = record;
  return ReadResult::Ok;
}

// A request as it goes to SendData: sub-command and record bytes.
struct Request {
  std::uint16_t wSubCmd = 0;
  std::vector<std::uint8_t> cbData;
};

template <class T>
Request MakeRequest(std::uint16_t subCmd, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  Request request{subCmd, std::vector<std::uint8_t>(sizeof(T))};
  std::memcpy(request.cbData.data(), &record, sizeof(T));
  return request;
}

inline Request MakeRequest(std::uint16_t subCmd) { return Request{subCmd, {}}; }

}  // namespace sotterby
