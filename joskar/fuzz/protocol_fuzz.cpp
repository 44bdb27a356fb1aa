// Feeds arbitrary records to the message and scene readers; whatever passes
// the checks is handed to the rules functions the handlers call on it.
#include <cstddef>
#include <cstdint>

#include "joskar/protocol/Protocol.h"

using namespace joskar;

namespace {

// Sorts a hand and turns its type mask into concrete cards. The count must not exceed
// kMaxHandCards, as the loop fills a buffer of that size without checking. The copy keeps the
// record itself unsorted.
void UseCards(CGameRules& rules, const std::uint8_t* cards, std::uint8_t count) {
  std::uint8_t hand[kMaxHandCards] = {};
  for (std::uint8_t i = 0; i < count; ++i) hand[i] = cards[i];
  rules.SortHandCards(hand, count, 1);
  const std::uint32_t mask = rules.GetTypeMask(hand, count);
  std::uint8_t concrete[kMaxHandCards];
  rules.MaskToCards(mask, hand, count, concrete);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: bytes 0x65 0x80 give 0x8065, whose low byte 101 selects the GS_PLAYING scene.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  CGameRules rules;

  // Selector 0x8000 + s reads the scene of status s; else the sub-command.
  if (selector >= 0x8000) {
    SceneRecord scene;
    // Nothing below runs on a record that was refused. The free, call and rob scenes are only
    // read.
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* p = std::get_if<tagStatusPlay>(&scene)) {
      rules.SetWildCard(p->cbWildCard);
      for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(rules, p->cbCardData[c], p->cbCardCount[c]);
      UseCards(rules, p->cbTurnCardData, p->cbTurnCardCount);
    } else if (auto* d = std::get_if<tagStatusDouble>(&scene)) {
      rules.SetWildCard(d->cbWildCard);
      UseCards(rules, d->cbBackCard, 3);
    }
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  if (auto* o = std::get_if<CMD_S_OutCard>(&message)) {
    // This record carries no wild card, so a fixed one is set before its cards are used.
    rules.SetWildCard(0x03);
    UseCards(rules, o->head.cbCardData, o->head.cbCardCount);
    UseCards(rules, o->cbConcreteCard, o->head.cbCardCount);
  } else if (auto* e = std::get_if<CMD_S_GameEnd>(&message)) {
    // Each chair's run starts where the previous ends: with counts 5, 0 and 7, chair 2 starts at
    // 5.
    for (std::uint16_t c = 0; c < GAME_PLAYER; ++c)
      UseCards(rules, e->cbCardData + EndCardsOffset(*e, c), e->cbCardCount[c]);
  } else if (auto* s = std::get_if<CMD_S_GameStart>(&message)) {
    rules.SetWildCard(s->cbWildCard);
    // The deal fills 17 of the 20 places in each row.
    for (std::uint16_t c = 0; c < GAME_PLAYER; ++c) UseCards(rules, s->cbCardData[c], DEAL_CARDS);
  }
  return 0;
}
