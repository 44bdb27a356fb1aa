// Feeds arbitrary records to the message and scene readers; whatever passes
// the checks is handed to the rules functions the handlers call on it.
#include <cstddef>
#include <cstdint>

#include "orrick/protocol/Protocol.h"

using namespace orrick;

namespace {

// Relies on the reader having limited each count to MAX_WEAVE; a larger one would index past the
// chair's row. The weave kinds are not range checked, so unknown kinds reach the rules functions
// too.
void UseWeaves(const std::uint8_t counts[GAME_PLAYER], const tagWeaveItem weaves[GAME_PLAYER][MAX_WEAVE]) {
  for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
    for (std::uint8_t i = 0; i < counts[chair]; ++i) {
      std::uint8_t cards[MAX_WEAVE_CARDS];
      CGameRules::GetWeaveCards(weaves[chair][i].cbWeaveKind, weaves[chair][i].cbCenterCard, cards);
      CGameRules::GetWeaveHuCount(weaves[chair][i]);
    }
}

// Visits all slots, including those of kind 0, whose index the reader does not check. A record
// whose mask lacks ACT_HU, or a game end without a winner, also arrives here with its offer
// unchecked.
void UseOffer(const tagHuOffer& offer) {
  for (std::uint8_t i = 0; i < MAX_WEAVE; ++i) {
    std::uint8_t cards[MAX_WEAVE_CARDS];
    CGameRules::BuildWeaveCards(offer.cbWeaveKind[i], offer.cbWeaveIndex[i], cards);
  }
  CGameRules::IndexToCard(offer.cbPairIndex[0]);
}

// Converts the cards to counts per kind and back. A hand at the game end may have 26 cards while
// back has room for 20, so the size of back is passed along.
void UseHand(const std::uint8_t* cards, std::uint8_t count) {
  std::uint8_t counts[MAX_INDEX];
  CGameRules::CardsToHistogram(cards, count, counts);
  std::uint8_t back[MAX_DEAL];
  CGameRules::HistogramToCards(counts, back, MAX_DEAL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The low byte comes first: bytes 0x64 0x00 give 100, which is SC_GAME_START.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;

  // Selector below 3 picks a scene status, else it is the sub-command.
  if (selector < 3) {
    // The selector is the position in this table, so 1 reads an opening scene. No server message
    // has a code below 100, so these three values hide none.
    static constexpr std::uint8_t kStatus[] = {GS_FREE, GS_OPENING, GS_PLAYING};
    SceneRecord scene;
    if (ReadScene(kStatus[selector], record, length, scene) != ReadResult::Ok) return 0;
    if (auto* s = std::get_if<tagSceneOpening>(&scene)) {
      UseWeaves(s->cbWeaveCount, s->WeaveItem);
      std::uint8_t cards[MAX_DEAL];
      CGameRules::HistogramToCards(s->cbCardIndex, cards, MAX_DEAL);
      UseOffer(s->HuOffer);
    } else if (auto* p = std::get_if<tagScenePlay>(&scene)) {
      UseWeaves(p->cbWeaveCount, p->WeaveItem);
      std::uint8_t cards[MAX_DEAL];
      CGameRules::HistogramToCards(p->cbCardIndex, cards, MAX_DEAL);
      UseOffer(p->HuOffer);
    }
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  if (auto* m = std::get_if<tagGameStart>(&message)) {
    UseHand(m->cbCardData, MAX_DEAL);
    UseOffer(m->HuOffer);
  } else if (auto* p = std::get_if<tagPlayStart>(&message)) {
    UseHand(p->cbCardData, MAX_DEAL);
  } else if (auto* e = std::get_if<tagGameEnd>(&message)) {
    // The reader has limited each count to MAX_END_CARDS, which keeps UseHand inside the chair's
    // row.
    for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair) UseHand(e->cbCardData[chair], e->cbCardCount[chair]);
    UseOffer(e->HuOffer);
  } else if (auto* r = std::get_if<tagOperateResult>(&message)) {
    // get_if matches the exact alternative, so a tagOpeningResult does not enter this branch
    // although it derives from tagOperateResult.
    std::uint8_t cards[MAX_WEAVE_CARDS];
    CGameRules::GetHandCardsOfWeave(r->cbWeaveKind, r->cbCenterCard, cards);
  }
  return 0;
}
