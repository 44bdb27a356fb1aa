// Feeds arbitrary records to the message and scene readers; whatever passes
// the checks is handed to the rules functions the handlers call on it.
#include <cstddef>
#include <cstdint>

#include "pallowe/protocol/Protocol.h"
#include "pallowe/rules/HuDisplay.h"

using namespace pallowe;

namespace {

// IsOfferedHu accepts an offer with HU_FLAG_SHOW_HAND without looking at its kinds, so
// BuildWinnerDisplay can receive arbitrary ones here.
void UseHuOffer(const tagHuOffer& hu, const FlowerCounts& shown, const FlowerCounts& hand, std::uint8_t weaves) {
  tagHuDisplay display;
  BuildWinnerDisplay(hu.cbKind, hu.cbAction, hu.cbPairKind, shown, hand, weaves, display);
}

// Turns a card list into counts and back into a list. Each card's index is used directly as a
// place in counts, so callers pass only cards that the record checks have accepted, and no zeros.
void UseCards(const std::uint8_t* cards, std::size_t count) {
  KindCounts counts{};
  for (std::size_t i = 0; i < count; ++i) ++counts[CGameRules::CardToIndex(cards[i])];
  const FlowerCounts flower{};
  std::uint8_t back[MAX_SCENE_CARDS];
  CGameRules::HistogramToCards(counts, back, MAX_SCENE_CARDS, flower);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: the bytes 01 80 give 0x8001, which reads the scene of status 1. The cast below
  // keeps only the low byte, so 0x8101 reads that scene too.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;
  const FlowerCounts none{};

  // Selector 0x8000 + s reads the scene of status s; else the sub-command.
  if (selector >= 0x8000) {
    SceneRecord scene;
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* p = std::get_if<tagStatusPlay>(&scene)) {
      UseCards(p->cbMyCards, p->cbMyCardCount);
      for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) {
        UseCards(p->cbDiscardCard[chair], p->cbDiscardCount[chair]);
        for (std::uint8_t k = 0; k < p->cbWeaveCount[chair]; ++k) {
          const tagWeaveRecord& w = p->WeaveArray[chair][k];
          const std::uint8_t kind = CGameRules::CardToIndex(w.cbCard);
          // JingSlot is asked only for odd kinds, the ones looked up in the shown flower counts;
          // the others are built with no flower cards.
          const std::uint8_t flower =
              CGameRules::IsOddKind(kind) ? p->cbShownFlower[chair][CGameRules::JingSlot(kind)] : 0;
          GroupCards cards;
          CGameRules::BuildWeaveCards(w.cbAction, w.cbCard, flower, cards);
        }
      }
      // The two fields are joined just as IsValidRecord joins them, so a hu in either one uses the
      // offer.
      if (((p->cbNextOffer | p->cbOfferActions) & ACTION_HU) != 0) UseHuOffer(p->HuOffer, none, none, 0);
    }
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  if (auto* s = std::get_if<CMD_S_GameStart>(&message)) {
    // The last of the DEAL_CARDS places may hold 0 for no card, which must not reach CardToIndex,
    // so it is left out.
    UseCards(s->cbCardData, DEAL_CARDS - 1);
    if ((s->cbFirstOffer & ACTION_HU) != 0) UseHuOffer(s->HuOffer, none, none, 0);
  } else if (auto* w = std::get_if<CMD_S_WinningHand>(&message)) {
    tagHuDisplay display;
    // Called whether or not the record shows the whole hand; in that case IsValidRecord has
    // checked the shown cards and not the kinds passed here.
    BuildWinnerDisplay(w->cbKind, w->cbAction, w->cbPairKind, w->cbShownFlower, w->cbHandFlower, MAX_WEAVES,
                       display);
  } else if (auto* a = std::get_if<CMD_S_ActionResult>(&message)) {
    GroupCards cards;
    // The reader limits cbFlowerUsed to FLOWER_COPIES, but the card may be 0 when the action is 0.
    CGameRules::BuildWeaveCards(a->cbAction, a->cbCard, a->cbFlowerUsed, cards);
  } else if (auto* d = std::get_if<CMD_S_Draw>(&message)) {
    if ((d->cbOffer & ACTION_HU) != 0) UseHuOffer(d->HuOffer, none, none, 0);
  }
  return 0;
}
