// Server records of the five-jing build: the base build's records and reader over
// its build trait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fenrow/protocol/RecordChecks.h"
#include "galdric/rules/Build.h"

namespace galdric {

inline auto ReadGameMessage(std::uint16_t subCmd, const void* data, std::size_t size,
                            const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameMessage<FiveJingBuild>(subCmd, data, size, context);
}
inline auto ReadGameScene(std::uint8_t gameStatus, const void* data, std::size_t size,
                          const fenrow::ReadContext& context = {}) {
  return fenrow::ReadGameScene<FiveJingBuild>(gameStatus, data, size, context);
}

}  // namespace galdric
