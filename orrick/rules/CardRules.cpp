/*
 * Works out the cards of a weave, the part of them that comes from the hand, and what the weave
 * counts. A card byte carries its colour in the high four bits and its value in the low four, and
 * the helpers build and test cards on those halves. The card-listing functions write into the
 * caller's buffer and return how many entries they filled; entries after that are left as they
 * were, so callers must go by the returned number.
 */
#include "orrick/rules/CardRules.h"

#include <cstring>

namespace orrick {

namespace {

// Values 2, 6 and 7 count high.
bool IsSpecialValue(std::uint8_t card) {
  const std::uint8_t value = card & 0x0F;
  return value == 2 || value == 6 || value == 7;
}

// Triples and fours count high only on the colour-0 card of a special value.
bool IsSpecialSet(std::uint8_t card) { return (card >> 4) == 0 && IsSpecialValue(card); }

// The buffer must have room for the given number of cards; callers here ask for at most four.
std::uint8_t Repeat(std::uint8_t card, std::uint8_t times, std::uint8_t* cards) {
  std::memset(cards, card, times);
  return times;
}

// The sentence of the card's value in colour order 0, 1, 2.
std::uint8_t Sentence(std::uint8_t card, std::uint8_t* cards) {
  // Only the value of the card matters: 0x15 gives 0x05, 0x15, 0x25.
  const std::uint8_t value = card & 0x0F;
  for (std::uint8_t colour = 0; colour < COLOR_COUNT; ++colour)
    cards[colour] = static_cast<std::uint8_t>((colour << 4) | value);
  return 3;
}

}  // namespace

// An invalid card or a kind without a card list, such as ACT_YAKOU, gives 0 and leaves the buffer
// untouched.
std::uint8_t CGameRules::GetWeaveCards(std::uint8_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]) {
  if (!IsValidCard(card)) return 0;
  switch (kind) {
    case ACT_MAO:
    case ACT_KAI_MAO:
      return Repeat(card, 4, cards);
    case ACT_KAN:
    case ACT_DUI:
      return Repeat(card, 3, cards);
    case ACT_CHI:
    case ACT_JU:
      return Sentence(card, cards);
    default:
      return 0;
  }
}

// Adds no check of its own: GetWeaveCards tests the card that the index yields.
std::uint8_t CGameRules::BuildWeaveCards(std::uint8_t kind, std::uint8_t index, std::uint8_t cards[MAX_WEAVE_CARDS]) {
  return GetWeaveCards(kind, IndexToCard(index), cards);
}

// Lists one card fewer than GetWeaveCards for ACT_KAI_MAO, ACT_DUI and the sentences, because the
// given card itself is left out. ACT_MAO lists all four, and ACT_KAN gives 0 here.
std::uint8_t CGameRules::GetHandCardsOfWeave(std::uint8_t kind, std::uint8_t card,
                                             std::uint8_t cards[MAX_WEAVE_CARDS]) {
  if (!IsValidCard(card)) return 0;
  switch (kind) {
    case ACT_MAO:
      return Repeat(card, 4, cards);
    case ACT_KAI_MAO:
      return Repeat(card, 3, cards);
    case ACT_CHI:
    case ACT_JU: {
      std::uint8_t sentence[3];
      Sentence(card, sentence);
      std::uint8_t n = 0;
      // A valid card occurs once in its sentence, so two remain: 0x15 leaves 0x05 and 0x25.
      for (std::uint8_t other : sentence)
        if (other != card) cards[n++] = other;
      return n;
    }
    case ACT_DUI:
      return Repeat(card, 2, cards);
    default:
      return 0;
  }
}

// Reads cbCardData rather than cbCenterCard, so the cards must be filled in beforehand. An ACT_KAN
// of 0x02 counts 15, but one of 0x12 counts 4, since its colour is not 0. Sentences and pairs
// ignore the colour: a pair of 0x16 counts 5.
std::uint8_t CGameRules::GetWeaveHuCount(const tagWeaveItem& weave) {
  const std::uint8_t* cards = weave.cbCardData;
  switch (weave.cbWeaveKind) {
    case ACT_MAO:
    case ACT_KAI_MAO:
      return IsSpecialSet(cards[0]) ? 20 : 6;
    case ACT_KAN:
      return IsSpecialSet(cards[0]) ? 15 : 4;
    case ACT_DUI:
      return IsSpecialSet(cards[0]) ? 15 : 2;
    case ACT_CHI:
    case ACT_JU:
      return (IsSpecialValue(cards[0]) || IsSpecialValue(cards[1]) || IsSpecialValue(cards[2])) ? 5 : 1;
    case ACT_YAKOU:
      return (IsSpecialValue(cards[0]) || IsSpecialValue(cards[1])) ? 5 : 0;
    default:
      return 0;
  }
}

bool CGameRules::AddWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, const tagWeaveItem& weave) {
  return AppendBounded(weaves, count, MAX_WEAVE, weave);
}

// The table has eight names per colour and must keep the order of CardToIndex. A card without an
// index gives a null pointer, which callers have to test for.
const char* CGameRules::GetCardName(std::uint8_t card) {
  static constexpr const char* kNames[MAX_INDEX] = {
      "孔", "上", "化", "尔", "佳", "福", "七", "八",  // colour 0
      "乙", "大", "三", "小", "作", "禄", "十", "九",  // colour 1
      "已", "人", "千", "生", "仁", "寿", "土", "子",  // colour 2
  };
  const std::uint8_t index = CardToIndex(card);
  return index == INVALID_INDEX ? nullptr : kNames[index];
}

}  // namespace orrick
