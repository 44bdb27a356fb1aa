// Reading packed little-endian records from the table or a file: a record is
// copied out only after its size checked out, so handlers work on an aligned,
// typed copy and never read past what arrived.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace tc {

// The record must be exactly sizeof(T) bytes.
template <class T>
bool ReadExact(const void* data, std::size_t size, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (size != sizeof(T) || data == nullptr) return false;
  std::memcpy(&out, data, sizeof(T));
  return true;
}

// The record must hold at least sizeof(T) bytes; the rest is not read.
template <class T>
bool ReadPrefix(const void* data, std::size_t size, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (size < sizeof(T) || data == nullptr) return false;
  std::memcpy(&out, data, sizeof(T));
  return true;
}

// Exact size; the copy, or nothing.
template <class T>
std::optional<T> ReadRecord(const void* data, std::size_t size) {
  T record;
  if (!ReadExact(data, size, record)) return std::nullopt;
  return record;
}

// A fixed-size head followed by `count` records of E, count read from the head:
// the total must be exactly head + count * sizeof(E) and count at most `limit`.
template <class E>
bool CountedTailFits(std::size_t size, std::size_t headSize, std::size_t count, std::size_t limit) {
  return count <= limit && size == headSize + count * sizeof(E);
}

// Outcome of reading one server message or scene.
enum class ReadResult {
  Ok,          // size and contents check out
  Ignored,     // a message the client accepts and does not read
  BadSize,     // the record is not of the size its sub-command or status needs
  BadContent,  // a chair, card, count or index out of range
  Unknown,     // a sub-command or status the client refuses
};

enum class SizeRule { Exact, AtLeast };

// Reads a record of type T by the size rule, checks its ranges with the
// IsValidRecord overload of T's namespace and stores it in `out` (a variant);
// `out` is written only when the result is Ok.
template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, SizeRule rule, Variant& out) {
  T record;
  const bool sized = rule == SizeRule::Exact ? ReadExact(data, size, record) : ReadPrefix(data, size, record);
  if (!sized) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  out = record;
  return ReadResult::Ok;
}

template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, Variant& out) {
  return TakeRecord<T>(data, size, SizeRule::Exact, out);
}

// A request to the table: sub-command and the record's bytes.
struct Request {
  std::uint16_t wSubCmd = 0;
  std::vector<std::uint8_t> cbData;
  bool operator==(const Request&) const = default;
};

template <class T>
Request MakeRequest(std::uint16_t subCmd, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  Request request{subCmd, std::vector<std::uint8_t>(sizeof(T))};
  std::memcpy(request.cbData.data(), &record, sizeof(T));
  return request;
}

inline Request MakeRequest(std::uint16_t subCmd) { return Request{subCmd, {}}; }

// The names a client's protocol reads and builds with, brought into its
// namespace at once by `using namespace tc::reading;`.
namespace reading {
using tc::MakeRequest;
using tc::ReadExact;
using tc::ReadPrefix;
using tc::ReadResult;
using tc::Request;
using tc::SizeRule;
using tc::TakeRecord;
}  // namespace reading

}  // namespace tc
