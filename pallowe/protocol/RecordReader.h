// Reading the server's packed records and building the requests: a record is
// copied out only after its size checked out and stored only after its
// ranges did, so handlers work on an aligned, typed copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/records/Chair.h"
#include "common/records/PackedRecord.h"

namespace pallowe {

inline constexpr std::uint16_t GAME_PLAYER = 4;
using tc::INVALID_CHAIR;

// The shared record reading: sizes, outcomes and requests.
using tc::MakeRequest;
using tc::ReadResult;
using tc::Request;
using tc::SizeRule;
using tc::TakeRecord;

inline constexpr bool IsChair(std::uint16_t chair) { return tc::IsChair(chair, GAME_PLAYER); }
inline constexpr bool IsChairOrNone(std::uint16_t chair) { return tc::IsChairOrNone(chair, GAME_PLAYER); }

}  // namespace pallowe
