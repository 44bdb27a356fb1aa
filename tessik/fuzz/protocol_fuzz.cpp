// Feeds arbitrary records to the message and scene readers; whatever passes
// the checks is handed to the rules functions the handlers call on it.
#include <cstddef>
#include <cstdint>

#include "tessik/protocol/Protocol.h"

using namespace tessik;

namespace {

// CardsToCounts clears the counts itself and CountsToCards stops at MAX_HAND_CARDS, so neither
// local array needs setting up here. A winningCard of 0 stands for none and skips the chi search.
void UseHand(const std::uint8_t* cards, std::size_t count, std::uint8_t winningCard) {
  KindCounts counts;
  CGameRules::CardsToCounts(cards, count, counts);
  std::uint8_t back[MAX_HAND_CARDS];
  CGameRules::CountsToCards(counts, back);
  tagChiOption options[MAX_CHI_OPTIONS];
  if (CGameRules::IsValidCard(winningCard)) CGameRules::AnalyseChi(counts, winningCard, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // Low byte first: the input bytes 65 00 in hex give 101, which is SC_GAME_START.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;

  // Selector 0x8000 + s reads the scene of status s; else the sub-command.
  if (selector >= 0x8000) {
    SceneRecord scene;
    // The cast keeps the low byte and so drops the 0x8000 mark: 0x8065 becomes 0x65, which is 101
    // or GS_PLAYING.
    if (ReadScene(static_cast<std::uint8_t>(selector), record, length, scene) != ReadResult::Ok) return 0;
    if (auto* p = std::get_if<tagStatusPlay>(&scene)) {
      std::uint8_t cards[MAX_HAND_CARDS];
      const std::size_t n = CGameRules::CountsToCards(p->cbCardIndex, cards);
      UseHand(cards, n, p->cbShownCard);
      for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
        for (std::uint8_t k = 0; k < p->cbWeaveCount[chair]; ++k) CGameRules::GetWeavePoints(p->WeaveArray[chair][k]);
    }
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  if (auto* s = std::get_if<CMD_S_GameStart>(&message)) {
    // All 21 slots go in, though the last one is 0 for a player dealt 20 cards.
    UseHand(s->cbCardData, MAX_HAND_CARDS, 0);
  } else if (auto* e = std::get_if<CMD_S_GameEnd>(&message)) {
    for (std::uint16_t chair = 0; chair < GAME_PLAYER; ++chair)
      UseHand(e->cbCardData[chair], e->cbCardCount[chair], e->cbHuCard);
    // The same condition under which IsValidRecord demands a real cbHuCard. INVALID_CHAIR has to
    // be ruled out first because wWinUser indexes the rows below.
    if (e->wWinUser != INVALID_CHAIR && e->cbScoresOnly == 0) {
      KindCounts counts;
      CGameRules::CardsToCounts(e->cbCardData[e->wWinUser], e->cbCardCount[e->wWinUser], counts);
      tagHuAnalysis analysis;
      CGameRules::AnalyseHuLayout(counts, e->cbHuCard, 0, analysis);
    }
  } else if (auto* c = std::get_if<CMD_S_Chi>(&message)) {
    // These counts are all zero, so RemoveCards stops at the first card of each run and takes its
    // restoring path.
    KindCounts counts{};
    for (std::uint8_t i = 0; i < c->cbResultCount; ++i) {
      const std::uint8_t* run = c->cbResultCard[i];
      tagCardWeave weave{WEAVE_CHI, 3, c->cbCardData, {run[0], run[1], run[2], 0}};
      CGameRules::GetWeavePoints(weave);
      CGameRules::RemoveCards(counts, c->cbResultCard[i], 3);
    }
  } else if (auto* k = std::get_if<CMD_S_Kai>(&message)) {
    // Four copies match the KIND_COPIES limit on cbHandCount, so the count cannot reach past this
    // array.
    const std::uint8_t copies[4] = {k->cbCardData, k->cbCardData, k->cbCardData, k->cbCardData};
    KindCounts counts{};
    CGameRules::RemoveCards(counts, copies, k->cbHandCount);
  }
  return 0;
}
