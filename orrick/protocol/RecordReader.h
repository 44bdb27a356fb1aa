// Reading packed server records: a record is copied out of the message only
// after its size checked out, so handlers work on an aligned, typed copy.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace orrick {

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

// Outcome of reading one server message or scene.
enum class ReadResult {
  Ok,           // size and contents check out
  Ignored,      // a message that is accepted and not read
  BadSize,      // the record is not of the size its sub-command or status needs
  BadContent,   // a chair, card, count or index out of range
  Unknown,      // a sub-command or status the client does not know
};

enum class SizeRule { Exact, AtLeast };

// Reads a record of type T by the size rule, checks its ranges with the
// IsValidRecord overload of T's namespace and stores it in `out` (a variant).
template <class T, class Variant>
ReadResult TakeRecord(const void* data, std::size_t size, SizeRule rule, Variant& out) {
  T record;
  const bool sized = rule == SizeRule::Exact ? ReadExact(data, size, record) : ReadPrefix(data, size, record);
  if (!sized) return ReadResult::BadSize;
  if (!IsValidRecord(record)) return ReadResult::BadContent;
  out = record;
  return ReadResult::Ok;
}

}  // namespace orrick
