// Arbitrary scenes and server messages through the five-jing build's reader,
// then the hu values of every weave an accepted record carries. Input: byte 0
// bit 0 scene (1) or message (0); bytes 1-2 the status or sub-command; byte 3
// the receiving chair; the rest the record.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "galdric/protocol/Protocol.h"
#include "galdric/rules/Build.h"

namespace {

using galdric::CGameRules;

struct Touch {
  unsigned sink = 0;
  template <class R>
  void operator()(const R& r) {
    if constexpr (requires { r.WeaveItemArray; }) {
      for (int chair = 0; chair < fenrow::GAME_PLAYER; ++chair)
        for (int i = 0; i < r.cbWeaveCount[chair]; ++i) sink += CGameRules::GetWeaveHuCount(r.WeaveItemArray[chair][i]);
    }
    if constexpr (requires { r.cbOutCardData; }) sink += CGameRules::CardToIndex(r.cbOutCardData);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint16_t key = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const fenrow::ReadContext context{static_cast<std::uint16_t>(data[3] < 3 ? data[3] : fenrow::INVALID_CHAIR)};
  Touch touch;
  if (data[0] & 1)
    std::visit(touch, galdric::ReadGameScene(static_cast<std::uint8_t>(key), data + 4, size - 4, context).record);
  else
    std::visit(touch, galdric::ReadGameMessage(key, data + 4, size - 4, context).record);
  if (size >= 7) {
    const fenrow::tagWeaveItem weave{data[4], data[5], 1, 0, data[6]};
    touch.sink += CGameRules::GetWeaveHuCount(weave);
  }
  return static_cast<int>(touch.sink & 0);
}
