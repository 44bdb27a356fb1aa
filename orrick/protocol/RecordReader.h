// Reading packed server records: a record is copied out of the message only
// after its size checked out, so handlers work on an aligned, typed copy.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "common/records/PackedRecord.h"

namespace orrick {

// Exact size, or at least the record's size with the rest unread.
using tc::ReadExact;
using tc::ReadPrefix;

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
