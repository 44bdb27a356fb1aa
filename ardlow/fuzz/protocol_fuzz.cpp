// Feeds arbitrary records to the message and scene readers; whatever passes
// the checks is handed to the rules functions the handlers call on it.
#include <cstddef>
#include <cstdint>

#include "ardlow/protocol/Protocol.h"
#include "doudizhu/rules/GameRules.h"

using namespace ardlow;

namespace {

const CGameRules kRules;

// Works on a sorted copy, so the record stays as it was read. The loop does not check `count`
// against the array, so callers must pass one of at most kMaxHandCards. The search gets the same
// cards for both of its lists.
void UseCards(const std::uint8_t* cards, std::uint8_t count) {
  std::uint8_t sorted[kMaxHandCards] = {};
  for (std::uint8_t i = 0; i < count; ++i) sorted[i] = cards[i];
  kRules.SortCards(sorted, count, 0);
  kRules.GetCardType(sorted, count);
  tagCardSearchResult result{};
  kRules.SearchOutCard(sorted, count, sorted, count, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: the bytes 02 80 give 0x8002, the scene of status 2, while 05 00 gives
  // sub-command 5.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;

  // Selector 0x8000 + s reads the scene of status s; else the sub-command.
  if (selector >= 0x8000) {
    SceneRecord scene;
    // The cast keeps only the low byte, so 0x8102 reads status 2 as well.
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* d = std::get_if<tagStatusDouble>(&scene)) {
      for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(d->cbCardData[c], d->cbCardCount[c]);
    } else if (auto* p = std::get_if<tagStatusPlay>(&scene)) {
      for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(p->cbCardData[c], p->cbCardCount[c]);
      UseCards(p->cbTurnCardData, p->cbTurnCardCount);
    }
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  if (auto* o = std::get_if<CMD_S_OutCard>(&message)) {
    UseCards(o->cbCardData, o->head.cbCardCount);
  } else if (auto* e = std::get_if<CMD_S_GameEnd>(&message)) {
    // The end record holds the seats' cards in a single array, so each seat's part is found by its
    // offset.
    for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(e->cbCardData + EndCardsOffset(*e, c), e->cbCardCount[c]);
  } else if (auto* s = std::get_if<CMD_S_GameStart>(&message)) {
    // No count is read from this record; every row is used at the full dealt length.
    for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(s->cbCardData[c], DEAL_CARDS);
  }
  return 0;
}
