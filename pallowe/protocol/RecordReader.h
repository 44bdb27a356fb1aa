// Reading the server's packed records and building the requests: a record is
// copied out only after its size checked out and stored only after its
// ranges did, so handlers work on an aligned, typed copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/records/PackedRecord.h"

namespace pallowe {

inline constexpr std::uint16_t GAME_PLAYER = 4;
inline constexpr std::uint16_t INVALID_CHAIR = 0xFFFF;

// Outcome of reading one server message or scene.
enum class ReadResult {
  Ok,          // size and contents check out
  Ignored,     // accepted whatever its size, carries nothing the client reads
  BadSize,     // not the size its sub-command or status needs
  BadContent,  // a chair, card, count or index out of range
  Unknown,     // a sub-command or status the client refuses
};

inline constexpr bool IsChair(std::uint16_t chair) { return chair < GAME_PLAYER; }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return IsChair(chair) || chair == INVALID_CHAIR; }

// A request as handed to the frame's SendData.
struct Request {
  std::uint16_t wSubCmd = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const Request&) const = default;
};

template <class T>
Request MakeRequest(std::uint16_t subCmd, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  Request request{subCmd, std::vector<std::uint8_t>(sizeof(T))};
  std::memcpy(request.data.data(), &record, sizeof(T));
  return request;
}

// Exact size, then the ranges by the IsValidRecord overload of T.
template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, Variant& out) {
  T record;
  if (!tc::ReadExact(data, size, record)) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  out = record;
  return ReadResult::Ok;
}

}  // namespace pallowe
