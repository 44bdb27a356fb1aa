// A server record, read into the client's variant of records, handed to the
// client's handler of its type: the client overloads one handler per record
// type (`Handle(const tagGameStart&)`, ...) and passes a lambda that calls
// it. Leaves out the reading: each protocol has its own reader, which
// answers how the reading went and fills the variant.
#pragma once

#include <type_traits>
#include <variant>

#include "common/records/PackedRecord.h"

namespace common {

// What the frame's OnGameCommand or OnGameScene answers: a message the
// reader accepts without reading is accepted, a refused one refused, and an
// Ok record goes to `handle` (called with the record) and answers what the
// handler does. A variant holding no record is refused.
template <class Variant, class Handler>
bool DispatchRecord(tc::ReadResult result, const Variant& record, Handler&& handle) {
  if (result == tc::ReadResult::Ignored) return true;
  if (result != tc::ReadResult::Ok) return false;
  return std::visit(
      [&handle](const auto& r) -> bool {
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, std::monostate>)
          return false;
        else
          return handle(r);
      },
      record);
}

}  // namespace common
