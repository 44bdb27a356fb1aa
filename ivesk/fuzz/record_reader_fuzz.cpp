// Arbitrary scenes and server messages through the match build's reader; the
// chairs and counts of every accepted record index arrays of the handlers'
// sizes. Input: byte 0 bit 0 scene (1) or message (0); bytes 1-2 the status or
// sub-command; byte 3 the receiving chair; the rest the record.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "ivesk/protocol/Protocol.h"
#include "ivesk/rules/Build.h"

namespace {

struct Touch {
  std::vector<unsigned> seats = std::vector<unsigned>(fenrow::GAME_PLAYER);
  std::vector<unsigned> counts = std::vector<unsigned>(ivesk::CGameRules::kKindCount);
  template <class R>
  void operator()(const R& r) {
    if constexpr (requires { r.wBankerChair; }) {
      if (r.wBankerChair != fenrow::INVALID_CHAIR) ++seats[r.wBankerChair];
    }
    if constexpr (requires { r.cbHandCardCount; }) {
      for (int i = 0; i < r.cbHandCardCount; ++i) ++counts[ivesk::CGameRules::CardToIndex(r.cbHandCardData[i])];
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint16_t key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const fenrow::ReadContext context{static_cast<std::uint16_t>(data[3] < 3 ? data[3] : fenrow::INVALID_CHAIR)};
  Touch touch;
  if (data[0] & 1)
    std::visit(touch, ivesk::ReadGameScene(static_cast<std::uint8_t>(key), data + 4, size - 4, context).record);
  else
    std::visit(touch, ivesk::ReadGameMessage(key, data + 4, size - 4, context).record);
  return 0;
}
