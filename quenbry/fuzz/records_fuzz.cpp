// Feeds arbitrary records to the message and scene readers, and runs the
// hand analysis and the weave merges on whatever passes the checks.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>

#include "quenbry/rules/HandAnalysis.h"
#include "quenbry/protocol/Protocol.h"

using namespace quenbry;

namespace {

// The calls share one analysis object and one record per option type, and their results are
// dropped: only running them matters. The card may be none, as the scene and deal checks let that
// through.
void Analyse(CHandAnalysis& a, std::uint8_t card) {
  tagKuaOption kua;
  tagZhaoOption zhao;
  tagChiOption chi;
  a.AnalyseStartHand(kua);
  a.BuildKuaOption(kua, card);
  a.BuildKuaOptionOnDui(kua, card);
  a.BuildZhaoOption(zhao, card);
  a.BuildZhaoOptionOnDui(zhao, card);
  a.BuildChiOption(chi, card);
  a.BuildChiOptionFromHand(chi, card);
  a.BuildFollowUpKuaOption(kua, ACT_DUI);
  a.ChooseAutoDiscard();
  std::uint8_t index = 0;
  a.FindPartnerYakou(a.m_wMeChairID, card, index);
  CGameRules::FindQuads(a.m_cbCardIndex, kua);
}

// Every merge on every weave of the player's list, on a copy.
void Merge(const CHandAnalysis& a, std::uint8_t cardIndex) {
  const std::uint16_t me = a.m_wMeChairID;
  for (std::uint8_t i = 0; i < a.m_cbWeaveCount[me]; ++i) {
    // A fresh copy for each weave keeps one round's merges from changing the next. The count is a
    // reference into the copy, so every removal is seen at once by the calls and the loop below.
    CHandAnalysis b = a;
    std::uint8_t& count = b.m_cbWeaveCount[me];
    CGameRules::MergeKuaWeaves(b.m_WeaveItem[me], count, i, cardIndex);
    CGameRules::MergeNest(b.m_WeaveItem[me], count, i, cardIndex);
    CGameRules::CompleteKuaWithYakou(b.m_WeaveItem[me], count, i, cardIndex);
    // After a merge has shortened the list, i may lie past its end; the rule methods check the
    // index against the count and return false. Here weave 0 serves as the 丫口, so for i = 0 the
    // call is refused because both indices are equal.
    CGameRules::JoinYakouToKua(b.m_WeaveItem[me], count, i, 0, cardIndex);
    for (std::uint8_t j = 0; j < count; ++j) {
      std::uint8_t cards[MAX_WEAVE_CARDS];
      CGameRules::GetWeaveHuCount(b.m_WeaveItem[me][j]);
      CGameRules::BuildWeaveCards(b.m_WeaveItem[me][j].wWeaveKind, b.m_WeaveItem[me][j].cbCenterCard, cards);
      CGameRules::CountHandCards(b.m_WeaveItem[me][j].wWeaveKind, b.m_WeaveItem[me][j].cbCenterCard,
                                 b.m_WeaveItem[me][j].cbCardData, cardIndex);
    }
    CGameRules::RemoveWeave(b.m_WeaveItem[me], count, i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The selector is little-endian: the bytes 0x78 0x00 give 120, which is SC_GAME_START. What
  // follows is the record itself.
  const std::uint16_t selector = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
  const std::uint8_t* record = data + 2;
  const std::size_t length = size - 2;

  // Selectors 0-2 pick a scene (the player's chair), else the sub-command.
  if (selector < GAME_PLAYER) {
    SceneRecord scene;
    // The playing scene is tried first, and the same bytes then go to the free scene. Only an Ok
    // result guarantees that the variant holds tagScenePlay, which std::get below relies on.
    if (ReadScene(GS_PLAYING, record, length, scene) != ReadResult::Ok) {
      ReadScene(GS_FREE, record, length, scene);
      return 0;
    }
    const auto& play = std::get<tagScenePlay>(scene);
    CHandAnalysis a;
    a.m_wMeChairID = selector;
    std::copy(std::begin(play.cbCardIndex), std::end(play.cbCardIndex), a.m_cbCardIndex);
    std::copy(std::begin(play.cbWeaveCount), std::end(play.cbWeaveCount), a.m_cbWeaveCount);
    // All slots of all chairs are copied as one flat run. The reader checked only the weaves below
    // each chair's count, so the slots above it may hold any bytes.
    std::copy(&play.WeaveItem[0][0], &play.WeaveItem[0][0] + GAME_PLAYER * MAX_WEAVE, &a.m_WeaveItem[0][0]);
    Analyse(a, play.cbActionCard);
    Merge(a, CGameRules::CardToIndex(play.cbActionCard));
    return 0;
  }

  ServerRecord message;
  if (ReadServerMessage(selector, record, length, message) != ReadResult::Ok) return 0;
  // std::get_if matches the exact alternative, so a tagPlayStart does not enter here although it
  // derives from tagGameStart.
  if (auto* start = std::get_if<tagGameStart>(&message)) {
    CHandAnalysis a;
    a.m_wMeChairID = start->wCurrentChair;
    CGameRules::CardsToHistogram(start->cbCardData, MAX_DEAL, a.m_cbCardIndex);
    Analyse(a, start->cbCardData[0]);
  } else if (auto* end = std::get_if<tagGameEnd>(&message)) {
    // Without a winner in a seat the reader leaves the win layout unchecked, so card counts above
    // MAX_WEAVE_CARDS can arrive here; GetWeaveHuCount limits the count before it walks the cards.
    for (std::uint8_t i = 0; i < HU_ROWS; ++i) {
      tagWeaveItem w{};
      w.wWeaveKind = end->wWeaveKind[i];
      w.cbCenterCard = end->cbCenterCard[i];
      w.cbCardCount = end->cbWeaveCardCount[i];
      std::copy(end->cbWeaveCards[i], end->cbWeaveCards[i] + MAX_WEAVE_CARDS, w.cbCardData);
      w.cbConcealFlags = end->cbConcealFlags[i];
      CGameRules::GetWeaveHuCount(w);
    }
  }
  return 0;
}
