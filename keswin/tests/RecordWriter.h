// Hand-made server records for the protocol tests of the mahjong clients:
// bytes written little-endian at the offsets the protocol gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keswin/protocol/RecordChecks.h"

namespace mahjong_test {

using Bytes = std::vector<std::uint8_t>;

struct Record {
  Bytes bytes;
  explicit Record(std::size_t size) : bytes(size, 0) {}
  Record& Put(std::size_t offset, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return *this;
  }
  Record& U8(std::size_t offset, std::uint8_t v) { return Put(offset, v, 1); }
  Record& U16(std::size_t offset, std::uint16_t v) { return Put(offset, v, 2); }
  Record& U32(std::size_t offset, std::uint32_t v) { return Put(offset, v, 4); }
  Record& I64(std::size_t offset, std::int64_t v) { return Put(offset, static_cast<std::uint64_t>(v), 8); }
  Record& Fill(std::size_t offset, std::size_t count, std::uint8_t v) {
    for (std::size_t i = 0; i < count; ++i) bytes.at(offset + i) = v;
    return *this;
  }
  Record Shorter() const { return WithSize(bytes.size() - 1); }
  Record Longer() const { return WithSize(bytes.size() + 1); }
  Record WithSize(std::size_t size) const {
    Record r(size);
    for (std::size_t i = 0; i < size && i < bytes.size(); ++i) r.bytes[i] = bytes[i];
    return r;
  }
};

using keswin::ReadResult;

// A reader (ReadServerMessage or ReadScene of a client) called on bytes.
template <auto Fn>
struct Reader {
  template <class Variant>
  ReadResult operator()(std::uint16_t id, const Bytes& b, Variant& out) const {
    return Fn(id, b.data(), b.size(), out);
  }
};

// A record of a sub-command (or scene status) that reads as Ok.
struct SizeCase {
  std::uint16_t id;
  Record valid;
  bool atLeast = false;  // longer records are read too
};

// Each valid record reads; one byte short is refused with nothing handed
// back; one byte long is refused unless the size is a minimum.
template <class Variant, class Read>
void ExpectSizeRules(Read read, const std::vector<SizeCase>& cases) {
  for (const auto& c : cases) {
    Variant out;
    EXPECT_EQ(read(c.id, c.valid.bytes, out), ReadResult::Ok) << c.id;
    EXPECT_NE(out.index(), 0u) << c.id;
    Variant untouched;
    EXPECT_EQ(read(c.id, c.valid.Shorter().bytes, untouched), ReadResult::BadSize) << c.id;
    EXPECT_EQ(untouched.index(), 0u) << c.id;
    EXPECT_EQ(read(c.id, c.valid.Longer().bytes, out), c.atLeast ? ReadResult::Ok : ReadResult::BadSize) << c.id;
  }
}

// A record with one field out of range.
struct BadCase {
  std::string name;
  std::uint16_t id;
  Record record;
};

// Each record is refused as out of range and nothing is handed back.
template <class Variant, class Read>
void ExpectRefused(Read read, const std::vector<BadCase>& cases) {
  for (const auto& c : cases) {
    Variant out;
    EXPECT_EQ(read(c.id, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

}  // namespace mahjong_test
