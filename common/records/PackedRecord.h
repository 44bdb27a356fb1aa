// Reading packed little-endian records from the table or a file: a record is
// copied out only after its size checked out, so handlers work on an aligned,
// typed copy and never read past what arrived.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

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

}  // namespace tc
