// Table-driven checks of a protocol's record reader (ReadServerMessage or
// ReadScene of a client, over tc::ReadResult): the sizes it takes and
// refuses, and the records it refuses as out of range, each with nothing
// handed back.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/PackedRecord.h"
#include "common/testing/RecordWriter.h"

namespace tctest {

// A reader called on bytes: Reader<ReadServerMessage>{}(id, bytes, out).
template <auto Fn>
struct Reader {
  template <class Variant>
  tc::ReadResult operator()(std::uint16_t id, const std::vector<std::uint8_t>& b, Variant& out) const {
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
  using tc::ReadResult;
  for (const auto& c : cases) {
    Variant out;
    EXPECT_EQ(read(c.id, c.valid.bytes, out), ReadResult::Ok) << c.id;
    EXPECT_NE(out.index(), 0u) << c.id;
    Variant untouched;
    EXPECT_EQ(read(c.id, c.valid.Shorter().bytes, untouched), ReadResult::BadSize) << c.id;
    EXPECT_EQ(untouched.index(), 0u) << c.id;
    Variant longer;
    EXPECT_EQ(read(c.id, c.valid.Longer().bytes, longer), c.atLeast ? ReadResult::Ok : ReadResult::BadSize) << c.id;
    EXPECT_EQ(longer.index() != 0, c.atLeast) << c.id;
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
    EXPECT_EQ(read(c.id, c.record.bytes, out), tc::ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

}  // namespace tctest
