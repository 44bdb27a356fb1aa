// What the player's hand and weaves allow: the fours declared at the start of
// a hand, the 挎, 招 and 吃 choices of each offer, the further 挎 choice after
// the player's own operation, and the card that trustee mode plays.
// The dialog keeps its hand and weave state in this object.
#pragma once

#include <cstdint>

#include "quenbry/rules/GameRules.h"

namespace quenbry {

class CHandAnalysis {
 public:
  std::uint8_t m_cbCardIndex[MAX_INDEX] = {};                 // the player's hand histogram
  tagWeaveItem m_WeaveItem[GAME_PLAYER][MAX_WEAVE] = {};      // every seat's weaves
  std::uint8_t m_cbWeaveCount[GAME_PLAYER] = {};
  std::uint16_t m_wMeChairID = 0;

  // The fours of the dealt hand, one choice each; returns the last action.
  std::uint16_t AnalyseStartHand(tagKuaOption& option) const;

  // Choices for an offered card `card`; each returns its action, 0 = none.
  std::uint16_t BuildKuaOption(tagKuaOption& option, std::uint8_t card) const;
  std::uint16_t BuildKuaOptionOnDui(tagKuaOption& option, std::uint8_t card) const;
  std::uint16_t BuildZhaoOption(tagZhaoOption& option, std::uint8_t card) const;
  std::uint16_t BuildZhaoOptionOnDui(tagZhaoOption& option, std::uint8_t card) const;
  std::uint16_t BuildChiOption(tagChiOption& option, std::uint8_t card) const;
  std::uint16_t BuildChiOptionFromHand(tagChiOption& option, std::uint8_t card) const;

  // The further 挎 choice after the player's own operation `action` (a plain
  // four that can now take partners held once or twice); 0 = none.
  std::uint16_t BuildFollowUpKuaOption(tagKuaOption& option, std::uint16_t action) const;

  // The chair's first two-card weave made of the card's two partners.
  bool FindPartnerYakou(std::uint16_t chair, std::uint8_t card, std::uint8_t& index) const;
  // The chair has a five (半挎, or 招 of five) on one of the card's partners.
  bool HasPartnerWeave(std::uint16_t chair, std::uint8_t card) const;

  // The card trustee mode plays; 0 with an empty hand.
  std::uint8_t ChooseAutoDiscard() const;

 private:
  std::uint8_t WeaveCountOf(std::uint16_t chair) const;
  std::uint8_t Held(std::uint8_t card) const;
  const tagWeaveItem* FindMyWeave(std::uint16_t kind, std::uint8_t centreCard) const;
  // Fills c x4 and what goes with it; returns the 挎 kind of the result.
  std::uint16_t FillFourChoice(std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS], bool useChiWeave) const;
  std::uint16_t AddHeldPartners(std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS], std::uint8_t at) const;
  // A four on `card`: held three times, or (onDui) on my exposed 对 of it
  // with no copy held.
  bool MayBuildFour(std::uint8_t card, bool onDui) const;
  std::uint16_t MakeKuaOption(tagKuaOption& option, std::uint8_t card, bool onDui) const;
  std::uint16_t MakeZhaoOption(tagZhaoOption& option, std::uint8_t card, bool onDui) const;
};

}  // namespace quenbry
