// Byte fixtures written at the offsets the protocol gives, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace fenrow::test {

// A packed record's field by value: the test macros bind references, which a
// field at an odd offset cannot take.
template <class T>
T Val(T value) {
  return value;
}

class Fixture {
 public:
  explicit Fixture(std::size_t size) : bytes_(size, 0) {}

  Fixture& U8(std::size_t at, std::uint8_t v) { return Put(at, &v, 1); }
  Fixture& U16(std::size_t at, std::uint16_t v) { return Put(at, &v, 2); }
  Fixture& U32(std::size_t at, std::uint32_t v) { return Put(at, &v, 4); }
  Fixture& I64(std::size_t at, std::int64_t v) { return Put(at, &v, 8); }
  Fixture& Bytes(std::size_t at, std::initializer_list<std::uint8_t> v) { return Put(at, std::data(v), v.size()); }
  Fixture& Fill(std::size_t at, std::size_t n, std::uint8_t v) {
    std::memset(bytes_.data() + at, v, n);
    return *this;
  }
  Fixture& Text(std::size_t at, const char* text) { return Put(at, text, std::strlen(text) + 1); }

  const std::uint8_t* data() const { return bytes_.data(); }
  std::size_t size() const { return bytes_.size(); }
  std::vector<std::uint8_t> Resized(std::size_t n) const {
    auto copy = bytes_;
    copy.resize(n, 0);
    return copy;
  }

 private:
  Fixture& Put(std::size_t at, const void* v, std::size_t n) {
    std::memcpy(bytes_.data() + at, v, n);  // the host is little-endian, as the records
    return *this;
  }
  std::vector<std::uint8_t> bytes_;
};

}  // namespace fenrow::test
