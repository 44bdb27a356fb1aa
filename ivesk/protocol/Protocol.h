// Server records of the match build: the base build's records and reader over
// its build trait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fenrow/protocol/RecordChecks.h"
#include "ivesk/rules/Build.h"

namespace ivesk {

inline auto ReadGameMessage(std::uint16_t subCmd, const void* data, std::size_t size,
                            const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameMessage<MatchBuild>(subCmd, data, size, context);
}
inline auto ReadGameScene(std::uint8_t gameStatus, const void* data, std::size_t size,
                          const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameScene<MatchBuild>(gameStatus, data, size, context);
}

}  // namespace ivesk
