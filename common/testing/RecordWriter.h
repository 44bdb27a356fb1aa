// Hand-made records for the protocol tests: bytes written little-endian at
// the offsets a protocol gives, whatever the host's byte order, into a
// zero-filled record of a fixed size. Writing past the end throws, so a
// wrong offset fails the test instead of going unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace tctest {

// A packed record's field by value: the test macros bind references, which a
// field at an odd offset cannot take.
template <class T>
T Val(T value) {
  return value;
}

// The writer's calls chain and give back the most derived record type, so a
// protocol's test can add calls of its own (a board, a ball table) over it:
//   struct Record : tctest::RecordWriter<Record> { using RecordWriter::RecordWriter; ... };
template <class Derived>
struct RecordWriter {
  std::vector<std::uint8_t> bytes;

  explicit RecordWriter(std::size_t size) : bytes(size, 0) {}

  // `value`'s low `width` bytes at `offset`, lowest first.
  Derived& Put(std::size_t offset, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return Self();
  }
  Derived& U8(std::size_t offset, std::uint8_t v) { return Put(offset, v, 1); }
  Derived& U16(std::size_t offset, std::uint16_t v) { return Put(offset, v, 2); }
  Derived& U32(std::size_t offset, std::uint32_t v) { return Put(offset, v, 4); }
  Derived& I32(std::size_t offset, std::int32_t v) { return Put(offset, static_cast<std::uint32_t>(v), 4); }
  Derived& I64(std::size_t offset, std::int64_t v) { return Put(offset, static_cast<std::uint64_t>(v), 8); }
  Derived& F64(std::size_t offset, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(offset, bits, 8);
  }
  // `count` bytes of `v` from `offset`.
  Derived& Fill(std::size_t offset, std::size_t count, std::uint8_t v) {
    for (std::size_t i = 0; i < count; ++i) bytes.at(offset + i) = v;
    return Self();
  }
  // The bytes of `list` from `offset`.
  Derived& Bytes(std::size_t offset, std::initializer_list<std::uint8_t> list) {
    std::size_t at = offset;
    for (std::uint8_t b : list) bytes.at(at++) = b;
    return Self();
  }
  // `text` and its closing zero from `offset`.
  Derived& Text(std::size_t offset, const char* text) {
    const std::size_t n = std::strlen(text) + 1;
    for (std::size_t i = 0; i < n; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(text[i]);
    return Self();
  }

  const std::uint8_t* data() const { return bytes.data(); }
  std::size_t size() const { return bytes.size(); }

  // The same bytes in a record of `size` (cut, or padded with zeroes).
  Derived WithSize(std::size_t size) const {
    Derived r(size);
    for (std::size_t i = 0; i < size && i < bytes.size(); ++i) r.bytes[i] = bytes[i];
    return r;
  }
  Derived Shorter() const { return WithSize(bytes.size() - 1); }
  Derived Longer() const { return WithSize(bytes.size() + 1); }
  std::vector<std::uint8_t> Resized(std::size_t size) const { return WithSize(size).bytes; }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};

// The writer as it is.
struct Record : RecordWriter<Record> {
  using RecordWriter::RecordWriter;
};

}  // namespace tctest
