/*
 * Builds, scores and merges weaves, and works out gun marks and totals. A card byte holds its
 * colour, 0 to 2, in the high half and its value in the low half, while a card index runs through
 * eight values per colour. The merges work in place on a player's list: they write the result into
 * one weave and then drop the used ones through RemoveWeave, which moves later weaves down. The
 * scoring depends on the card positions and flag bits that the merges lay down, so the two must
 * change together. No state is kept between calls.
 */
#include "quenbry/rules/GameRules.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quenbry {

namespace {

std::uint8_t ValueOf(std::uint8_t card) { return card & 0x0F; }
std::uint8_t ColourOf(std::uint8_t card) { return card >> 4; }
std::uint8_t CardOf(std::uint8_t colour, std::uint8_t value) { return static_cast<std::uint8_t>((colour << 4) | value); }
bool IsHighValue(std::uint8_t card) { return ValueOf(card) >= 1 && ValueOf(card) <= 3; }

// Returns the position after the last card written, so that calls can be chained. The caller must
// leave room: nothing here checks the array's end.
std::uint8_t Fill(std::uint8_t* cards, std::uint8_t at, std::uint8_t card, std::uint8_t times) {
  std::memset(cards + at, card, times);
  return static_cast<std::uint8_t>(at + times);
}

// The partner cards of a card index; false for an index out of range.
bool PartnerCards(std::uint8_t index, std::uint8_t& lowerCard, std::uint8_t& higherCard) {
  std::uint8_t lower = 0, higher = 0;
  // A valid index returns its colour, 0 to 2, and an invalid one returns 3. On failure the
  // caller's two cards stay as they were.
  if (CGameRules::GetSentencePartners(index, lower, higher) > 2) return false;
  lowerCard = CGameRules::IndexToCard(lower);
  higherCard = CGameRules::IndexToCard(higher);
  return true;
}

// A part of an 一窝蛋 worth more on a high value and when its flag is set.
std::uint8_t NestPartHu(std::uint8_t card, bool flagged) {
  if (IsHighValue(card)) return flagged ? 12 : 10;
  return flagged ? 6 : 5;
}

// The kind alone does not prove four cards: MergeKuaWeaves also meets an ACT_ZHAO with five, so
// the card count has to be checked where it matters.
bool IsFourKind(std::uint16_t kind) { return kind == ACT_ZHAO || kind == ACT_KUA; }

// 双龙 kind of a four (colour cW) merged with a four of colour cP plus one card.
constexpr std::uint16_t kFourMerge[3][3] = {
    {0, ACT_DOUBLE_DRAGON_2, ACT_DOUBLE_DRAGON_1},
    {ACT_DOUBLE_DRAGON_2, 0, ACT_DOUBLE_DRAGON},
    {ACT_DOUBLE_DRAGON_2, ACT_DOUBLE_DRAGON, 0},
};

// 双龙 kind of a five of kind `kind` (colour cW) merged with a plain four.
std::uint16_t FiveMergeKind(std::uint16_t kind, std::uint8_t colour) {
  switch (kind) {
    case ACT_KUA_LOW: return colour == 0 ? ACT_DOUBLE_DRAGON_1 : ACT_DOUBLE_DRAGON;
    case ACT_KUA_HIGH: return colour == 1 ? ACT_DOUBLE_DRAGON : ACT_DOUBLE_DRAGON_1;
    default: return colour == 0 ? ACT_DOUBLE_DRAGON_1 : ACT_DOUBLE_DRAGON;
  }
}

// The count is checked as well as the index, so a count above MAX_WEAVE cannot let an index past
// the array through.
bool IsListIndex(std::uint8_t count, std::uint8_t index) { return count <= MAX_WEAVE && index < count; }

}  // namespace

// Writes the cards of a weave and returns their number. Slots after that number are left
// untouched, so a caller that reads the whole array must clear it first. A bad card, or a kind
// without a case such as ACT_CHI or ACT_YAKOU, gives 0.
std::uint8_t CGameRules::BuildWeaveCards(std::uint16_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]) {
  std::uint8_t lower = 0, higher = 0;
  if (!PartnerCards(CardToIndex(card), lower, higher)) return 0;
  const std::uint8_t v = ValueOf(card);
  // The same value in all three colours. Kinds that span the colours use these, so for them the
  // colour of the given card makes no difference.
  const std::uint8_t c0 = CardOf(0, v), c1 = CardOf(1, v), c2 = CardOf(2, v);
  std::uint8_t n = 0;
  switch (kind) {
    case ACT_ZHAO:
    case ACT_KUA:
      return Fill(cards, 0, card, 4);
    case ACT_DUI:
    case ACT_KAN:
      return Fill(cards, 0, card, 3);
    case ACT_JU:
      cards[0] = c0, cards[1] = c1, cards[2] = c2;
      return 3;
    case ACT_KUA_LOW:
      n = Fill(cards, 0, card, 4);
      cards[n++] = lower;
      return n;
    case ACT_KUA_HIGH:
      n = Fill(cards, 0, card, 4);
      cards[n++] = higher;
      return n;
    case ACT_KUA_FULL:
      n = Fill(cards, 0, card, 4);
      cards[n++] = lower;
      cards[n++] = higher;
      return n;
    case ACT_DOUBLE_DRAGON:
      // A nine-card weave has a four at 0 to 3, the single card at 4 and the other four at 5 to 8.
      // GetGunMark reads positions 0 and 5 as the two fours and depends on this layout.
      n = Fill(cards, 0, c1, 4);
      cards[n++] = c0;
      return Fill(cards, n, c2, 4);
    case ACT_DOUBLE_DRAGON_1:
      n = Fill(cards, 0, c0, 4);
      cards[n++] = c1;
      return Fill(cards, n, c2, 4);
    case ACT_DOUBLE_DRAGON_2:
      n = Fill(cards, 0, c0, 4);
      cards[n++] = c2;
      return Fill(cards, n, c1, 4);
    case ACT_NEST:
      n = Fill(cards, 0, c0, 4);
      n = Fill(cards, n, c1, 4);
      return Fill(cards, n, c2, 4);
    default:
      return 0;
  }
}

// The kind selects the rule and the centre card decides between the high and low worth; ACT_CHI,
// ACT_JU, ACT_YAKOU and ACT_NEST look at the cards instead. A kind without a case is worth 0.
std::uint8_t CGameRules::GetWeaveHuCount(const tagWeaveItem& weave) {
  const bool high = IsHighValue(weave.cbCenterCard);
  const std::uint8_t f = weave.cbConcealFlags;
  switch (weave.wWeaveKind) {
    case ACT_ZHAO:
    case ACT_SERVER_ZHAO:
      // For a high value the worth grows with the cards: four give 10 and five give 11.
      return high ? static_cast<std::uint8_t>(weave.cbCardCount + 6) : 5;
    case ACT_DUI:
      if (high) return f != 0 ? 6 : 3;
      return f != 0 ? 3 : 1;
    case ACT_CHI:
    case ACT_JU:
    case ACT_YAKOU: {
      // The count may come from an unchecked record, so it is limited to the array. Each card of
      // value 1 to 3 is worth one: 0x01, 0x02 and 0x04 give 2.
      const std::uint8_t count = std::min(weave.cbCardCount, MAX_WEAVE_CARDS);
      return static_cast<std::uint8_t>(
          std::count_if(weave.cbCardData, weave.cbCardData + count, [](std::uint8_t c) { return IsHighValue(c); }));
    }
    case ACT_KUA:
      return high ? 12 : 6;
    case ACT_KUA_LOW:
    case ACT_KUA_HIGH:
    case ACT_SERVER_KUA:
      return high ? 13 : 6;
    case ACT_KUA_FULL:
    case ACT_SERVER_FULL:
      return high ? 14 : 6;
    case ACT_KAN:
      return high ? 6 : 3;
    case ACT_DOUBLE_DRAGON:
    case ACT_DOUBLE_DRAGON_1:
    case ACT_DOUBLE_DRAGON_2: {
      // Worth more when exactly one or two of the parts' flag fields are set.
      static constexpr std::uint8_t kHigh[] = {21, 23, 25}, kLow[] = {10, 11, 12};
      // Bits 4-5 belong to the first four and bits 0-1 to the second. Flags 0x11 sum to 2 and give
      // 25 or 12, 0x10 gives 23 or 11, and a sum of 0 or above 2 gives 21 or 10.
      const int s = ((f >> 4) & 3) + (f & 3);
      const int step = s == 2 ? 2 : s == 1 ? 1 : 0;
      return high ? kHigh[step] : kLow[step];
    }
    case ACT_NEST:
      return static_cast<std::uint8_t>(NestPartHu(weave.cbCardData[0], (f & 0xF0) != 0) +
                                       NestPartHu(weave.cbCardData[4], (f & 0xFC) != 0) +
                                       NestPartHu(weave.cbCardData[8], f != 0));
    default:
      return 0;
  }
}

// The partners are the same value in the other two colours. Index 10 is colour 1, place 2, so the
// partners are 2 and 18 and the result is 1. Colours are walked upward, which keeps lower below
// higher. An invalid index returns 3 and leaves both outputs unset.
std::uint8_t CGameRules::GetSentencePartners(std::uint8_t index, std::uint8_t& lower, std::uint8_t& higher) {
  if (!IsValidIndex(index)) return 3;
  const std::uint8_t colour = index / 8, base = index % 8;
  std::uint8_t partners[2];
  std::uint8_t n = 0;
  for (std::uint8_t c = 0; c < 3; ++c)
    if (c != colour) partners[n++] = static_cast<std::uint8_t>(c * 8 + base);
  lower = partners[0];
  higher = partners[1];
  return colour;
}

// A partner is chosen only if the hand holds one or two of it; with none there is nothing to add,
// and three or more are left together. Counts of 2 and 3 give PARTNER_LOWER.
std::uint8_t CGameRules::ChoosePartnerCards(std::uint8_t index, std::uint8_t lowerCount, std::uint8_t higherCount) {
  if (!IsValidIndex(index)) return PARTNER_NONE;
  const bool lower = lowerCount == 1 || lowerCount == 2;
  const bool higher = higherCount == 1 || higherCount == 2;
  if (lower && higher) return PARTNER_BOTH;
  if (lower) return PARTNER_LOWER;
  if (higher) return PARTNER_HIGHER;
  return PARTNER_NONE;
}

// Changes the caller's array: the first copy of the card is set to 0 and what remains is counted.
// Four copies of one card and empty slots after them give 3. Slots hold 0 when empty, so the whole
// array must be initialised.
std::uint8_t CGameRules::CountHandCards(std::uint16_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS],
                                        std::uint8_t offeredCard) {
  // For a kind whose low byte is 16 or more and no offered card, nothing is taken out and the full
  // number is returned.
  const bool kuaWithoutOffer = (kind & 0xFF) >= 16 && offeredCard == 0;
  if (!kuaWithoutOffer && card != 0) {
    std::uint8_t* first = std::find(cards, cards + MAX_WEAVE_CARDS, card);
    if (first != cards + MAX_WEAVE_CARDS) *first = 0;
  }
  return static_cast<std::uint8_t>(MAX_WEAVE_CARDS - std::count(cards, cards + MAX_WEAVE_CARDS, 0));
}

std::uint8_t CGameRules::MergeCardLists(std::uint8_t out[MAX_WEAVE_CARDS], const std::uint8_t* first,
                                        const std::uint8_t* second, std::uint8_t firstCount,
                                        std::uint8_t secondCount) {
  // Each count is tested as well as the sum, which is computed as int and cannot wrap. Seven and
  // six cards give 0 and leave the output untouched.
  if (firstCount > MAX_WEAVE_CARDS || secondCount > MAX_WEAVE_CARDS || firstCount + secondCount > MAX_WEAVE_CARDS)
    return 0;
  std::memcpy(out, first, firstCount);
  std::memcpy(out + firstCount, second, secondCount);
  return static_cast<std::uint8_t>(firstCount + secondCount);
}

std::uint8_t CGameRules::MergeQuads(std::uint8_t out[MAX_WEAVE_CARDS], const std::uint8_t* first,
                                    const std::uint8_t* second, const std::uint8_t* third) {
  // The second four goes to the front, so the output order is second, first, third. MergeNest
  // packs its flags in the same order.
  std::memcpy(out, second, 4);
  std::memcpy(out + 4, first, 4);
  std::memcpy(out + 8, third, 4);
  return static_cast<std::uint8_t>(MAX_WEAVE_CARDS - std::count(out, out + MAX_WEAVE_CARDS, 0));
}

// Later weaves move down one place and the freed last slot is cleared. Removing index 1 of 4 moves
// weaves 2 and 3 to 1 and 2. Indices and references to the removed or any later weave no longer
// mean the same weave afterwards.
bool CGameRules::RemoveWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t index) {
  if (count < 1 || !IsListIndex(count, index)) return false;
  std::copy(weaves + index + 1, weaves + count, weaves + index);
  weaves[count - 1] = tagWeaveItem{};
  --count;
  return true;
}

// Looks for the first weave that makes a nine-card 双龙 with the weave at newIndex: a four needs a
// five and a five needs a four. The result replaces the weave at newIndex and the other is
// removed. At most one merge is done per call, and the list is unchanged when it returns false.
bool CGameRules::MergeKuaWeaves(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                                std::uint8_t cardIndex) {
  std::uint8_t lowerCard = 0, higherCard = 0;
  if (!IsListIndex(count, newIndex) || !PartnerCards(cardIndex, lowerCard, higherCard)) return false;
  tagWeaveItem& w = weaves[newIndex];
  const std::uint16_t kind = w.wWeaveKind;
  const std::uint8_t colour = cardIndex / 8;
  // ACT_ZHAO covers both sizes, so its card count decides; the 挎 kinds tell the size themselves.
  const bool wIsFour = kind == ACT_KUA || (kind == ACT_ZHAO && w.cbCardCount == 4);
  const bool wIsFive = kind == ACT_KUA_LOW || kind == ACT_KUA_HIGH || (kind == ACT_ZHAO && w.cbCardCount == 5);
  if (!wIsFour && !wIsFive) return false;

  for (std::uint8_t p = 0; p < count; ++p) {
    if (p == newIndex) continue;
    const tagWeaveItem& part = weaves[p];
    const std::uint8_t first = part.cbCardData[0];
    std::uint16_t merged = 0;
    if (wIsFour) {
      // A five: four of one partner and the other partner at the fifth place.
      const std::uint8_t fifth = part.cbCardData[4];
      if (part.cbCardCount == 5 && ((first == lowerCard && fifth == higherCard) ||
                                    (first == higherCard && fifth == lowerCard)))
        merged = kFourMerge[colour][ColourOf(first)];
    } else if (part.cbCardCount == 4) {
      // The four must be of the partner colour that the five does not hold yet: ACT_KUA_LOW
      // already has the lower card, so it needs four of the higher.
      const bool fits = kind == ACT_KUA_LOW    ? first == higherCard
                        : kind == ACT_KUA_HIGH ? first == lowerCard
                                               : (first == lowerCard || first == higherCard);
      if (fits) merged = FiveMergeKind(kind, colour);
    }
    if (merged == 0) continue;

    const tagWeaveItem& five = wIsFour ? part : w;
    const tagWeaveItem& four = wIsFour ? w : part;
    // One of five and four is the weave being rewritten. The cards and the flags are therefore
    // gathered in locals before any field changes; writing directly would overwrite a source still
    // to be read.
    std::uint8_t cards[MAX_WEAVE_CARDS] = {};
    const std::uint8_t n = MergeCardLists(cards, five.cbCardData, four.cbCardData, 5, 4);
    // The five's flags go to the high half and the four's to the low half, in the order of the
    // cards: 1 and 2 become 0x12.
    const std::uint8_t flags = static_cast<std::uint8_t>((five.cbConcealFlags << 4) | four.cbConcealFlags);
    std::memcpy(w.cbCardData, cards, MAX_WEAVE_CARDS);
    w.cbCardCount = n;
    w.wWeaveKind = merged;
    w.cbConcealFlags = flags;
    // Removal comes last because w may itself move when p is below newIndex. The caller's newIndex
    // can be stale after a true result.
    return RemoveWeave(weaves, count, p);
  }
  return false;
}

// Adds the two cards of a 丫口 to a four of the same value, giving a six-card ACT_KUA_FULL, and
// drops the 丫口. The two indices must differ, and cardIndex must be that of the four, since the
// partners are worked out from it.
bool CGameRules::JoinYakouToKua(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t kuaIndex,
                                std::uint8_t yakouIndex, std::uint8_t cardIndex) {
  std::uint8_t lowerCard = 0, higherCard = 0;
  if (!IsListIndex(count, kuaIndex) || !IsListIndex(count, yakouIndex) || kuaIndex == yakouIndex ||
      !PartnerCards(cardIndex, lowerCard, higherCard))
    return false;
  tagWeaveItem& kua = weaves[kuaIndex];
  const tagWeaveItem& yakou = weaves[yakouIndex];
  if (!IsFourKind(kua.wWeaveKind) || yakou.cbCardCount != 2) return false;
  // Sorting lets the two cards stand in either order. The partners compare the same way, as the
  // colour is in the high half of the byte.
  const auto [smaller, larger] = std::minmax(yakou.cbCardData[0], yakou.cbCardData[1]);
  if (smaller != lowerCard || larger != higherCard) return false;
  kua.cbCardData[4] = lowerCard;
  kua.cbCardData[5] = higherCard;
  kua.cbCardCount = 6;
  kua.wWeaveKind = ACT_KUA_FULL;
  return RemoveWeave(weaves, count, yakouIndex);
}

// Joins three fours of one value, one in each colour, into a twelve-card ACT_NEST at newIndex.
// Both partner fours are found before anything is written, so a false result leaves the list as it
// was.
bool CGameRules::MergeNest(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                           std::uint8_t cardIndex) {
  std::uint8_t lowerCard = 0, higherCard = 0;
  if (!IsListIndex(count, newIndex) || !PartnerCards(cardIndex, lowerCard, higherCard)) return false;
  tagWeaveItem& w = weaves[newIndex];
  if (!IsFourKind(w.wWeaveKind)) return false;

  int lower = -1, higher = -1;
  for (std::uint8_t i = 0; i < count; ++i) {
    const tagWeaveItem& item = weaves[i];
    if (i == newIndex || item.cbCardCount != 4 || !IsFourKind(item.wWeaveKind)) continue;
    if (lower < 0 && item.cbCardData[0] == lowerCard) lower = i;
    if (higher < 0 && item.cbCardData[0] == higherCard) higher = i;
  }
  if (lower < 0 || higher < 0) return false;

  // The three fours by colour.
  const tagWeaveItem* byColour[3] = {};
  // The card's own colour and its two partner colours are three different ones, so these lines
  // fill every entry.
  byColour[cardIndex / 8] = &w;
  byColour[ColourOf(lowerCard)] = &weaves[lower];
  byColour[ColourOf(higherCard)] = &weaves[higher];
  std::uint8_t cards[MAX_WEAVE_CARDS];
  MergeQuads(cards, byColour[0]->cbCardData, byColour[1]->cbCardData, byColour[2]->cbCardData);
  // Flags follow the card order that MergeQuads writes: colour 1 in bits 4-5, colour 0 in bits 2-3
  // and colour 2 in bits 0-1. A flag of 1 on each gives 0x15. They must be packed before w takes
  // its new flags, as w is one of the three sources.
  const std::uint8_t flags = static_cast<std::uint8_t>((byColour[1]->cbConcealFlags << 4) |
                                                       (byColour[0]->cbConcealFlags << 2) |
                                                       byColour[2]->cbConcealFlags);
  std::memcpy(w.cbCardData, cards, MAX_WEAVE_CARDS);
  w.cbCardCount = MAX_WEAVE_CARDS;
  w.wWeaveKind = ACT_NEST;
  w.cbConcealFlags = flags;
  // Remove the later one first so the earlier index still holds.
  const auto [first, second] = std::minmax(lower, higher);
  RemoveWeave(weaves, count, static_cast<std::uint8_t>(second));
  RemoveWeave(weaves, count, static_cast<std::uint8_t>(first));
  return true;
}

// Works from the other side than JoinYakouToKua: the new weave is the 丫口, and the list is searched
// for the four that it completes. The card of cardIndex must be one of its two cards.
bool CGameRules::CompleteKuaWithYakou(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                                      std::uint8_t cardIndex) {
  if (!IsListIndex(count, newIndex) || !IsValidIndex(cardIndex)) return false;
  tagWeaveItem& yakou = weaves[newIndex];
  const std::uint8_t card = IndexToCard(cardIndex);
  const auto [smaller, larger] = std::minmax(yakou.cbCardData[0], yakou.cbCardData[1]);
  if (yakou.cbCardCount != 2 || (smaller != card && larger != card)) return false;
  // Two cards of one value in two colours; the third colour is missing.
  if (!IsValidCard(smaller) || !IsValidCard(larger) || ValueOf(smaller) != ValueOf(larger) ||
      ColourOf(smaller) == ColourOf(larger))
    return false;
  // The three colours sum to 3, so subtracting the two present leaves the third. For 0x04 and 0x24
  // that is 3 - 0 - 2 = 1, and the card looked for is 0x14.
  const std::uint8_t missingColour = static_cast<std::uint8_t>(3 - ColourOf(smaller) - ColourOf(larger));
  const std::uint8_t missing = CardOf(missingColour, ValueOf(card));
  for (std::uint8_t i = 0; i < count; ++i) {
    tagWeaveItem& kua = weaves[i];
    if (i == newIndex || kua.wWeaveKind != ACT_KUA || kua.cbCenterCard != missing) continue;
    kua.cbCardData[4] = smaller;
    kua.cbCardData[5] = larger;
    kua.cbCardCount = 6;
    kua.wWeaveKind = ACT_KUA_FULL;
    // std::minmax returns references, so smaller and larger still point into this weave. Clearing
    // it before the two cards are copied would put zeros into the 满挎.
    yakou = tagWeaveItem{};
    return RemoveWeave(weaves, count, newIndex);
  }
  return false;
}

bool CGameRules::AddWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, const tagWeaveItem& weave) {
  return zipai::AppendBounded(weaves, count, MAX_WEAVE, weave);
}

// Returns a string literal that the caller must not free, or a null pointer for a byte that is not
// a card, which has to be tested before use.
const char* CGameRules::GetCardName(std::uint8_t card) {
  static constexpr const char* kNames[MAX_INDEX] = {
      "上", "邱", "化", "七", "尔", "八", "佳", "可",  // colour 0
      "大", "乙", "三", "十", "小", "九", "作", "知",  // colour 1
      "人", "己", "千", "贤", "生", "子", "美", "礼",  // colour 2
  };
  const std::uint8_t index = CardToIndex(card);
  return index == INVALID_INDEX ? nullptr : kNames[index];
}

// Clears the option and lists each card held exactly four times, in index order, until
// MAX_KUA_CHOICES are found. Further fours are left out.
void CGameRules::FindQuads(const std::uint8_t counts[MAX_INDEX], tagKuaOption& option) {
  option = tagKuaOption{};
  for (std::uint8_t index = 0; index < MAX_INDEX && option.cbChoiceCount < MAX_KUA_CHOICES; ++index) {
    if (counts[index] != 4) continue;
    option.wActionCode[option.cbChoiceCount] = ACT_KUA;
    option.cbActionCard[option.cbChoiceCount] = IndexToCard(index);
    ++option.cbChoiceCount;
  }
  option.cbMustAnswer = option.cbChoiceCount > 0 ? 1 : 0;
}

namespace {

// The gun values in their order; the first three are the main values.
constexpr std::uint8_t kGunValues[8] = {1, 4, 8, 2, 3, 5, 6, 7};
// Must match the order of the table and IsMainGun: types 1 and 2 search only this many values, and
// a position below it later counts as a main value.
constexpr int kMainGuns = 3;

bool IsMainGun(int value) { return value == 1 || value == 4 || value == 8; }

bool IsKuaMark(std::uint16_t kind) {
  return IsKuaKind(kind) || kind == ACT_SERVER_KUA || kind == ACT_SERVER_FULL;
}

}  // namespace

// Adds up what each value's count is worth under the game type. With two of value 1 and three of
// value 2, types 1 to 4 give 1, 2, 3 and 7. Another type gives 0. Only the low eight bits of the
// sum are returned.
std::uint8_t CGameRules::GetGunTotal(std::uint16_t gameType, const std::uint8_t counts[8]) {
  int total = 0;
  for (int value = 1; value <= 8; ++value) {
    const int b = counts[value - 1];
    const bool main = IsMainGun(value);
    // Only counts of 2 and 4 have a half, 1 and 2; other counts give 0 here, which is why type 3
    // treats a count of 3 separately.
    const int half = (b == 2 || b == 4) ? b / 2 : 0;
    switch (gameType) {
      case 1: total += main ? half : 0; break;
      case 2: total += main ? b : 0; break;
      case 3: total += main ? b : (b == 3 ? 1 : half); break;
      case 4: total += main ? 2 * b : b; break;
      default: return 0;
    }
  }
  return static_cast<std::uint8_t>(total);
}

// First finds the first gun value that the weave holds, then picks the mark by game type, kind and
// conceal flags. No gun value, an unknown type or a kind without a mark gives 0.
std::uint8_t CGameRules::GetGunMark(std::uint16_t gameType, const tagWeaveItem& weave) {
  if (gameType < 1 || gameType > 4) return 0;
  const std::uint16_t kind = weave.wWeaveKind;
  const std::uint8_t z = weave.cbCenterCard, f = weave.cbConcealFlags;
  const std::uint8_t* c = weave.cbCardData;
  const bool nine = weave.cbCardCount == 9;
  // Three two-bit flag fields: a is for the cards from position 0, b for the last four, and cc for
  // the middle four of an ACT_NEST. The merges above pack them this way.
  const int a = (f >> 4) & 3, b = f & 3, cc = (f >> 2) & 3;
  // The first gun value the weave holds.
  const int positions = gameType <= 2 ? kMainGuns : 8;
  int p = -1;
  for (int i = 0; i < positions && p < 0; ++i) {
    const std::uint8_t g = kGunValues[i];
    // The whole card byte is compared with the bare value, so only colour 0 matches: 0x04 is a gun
    // card and 0x14 is not.
    bool holds = z == g;
    if (kind == ACT_NEST)
      holds = holds || gameType == 1 || c[0] == g || c[4] == g || c[8] == g;
    else if (nine)
      holds = holds || c[0] == g || c[5] == g;
    if (holds) p = i;
  }
  if (p < 0 || kind == ACT_JU || kind == ACT_YAKOU || kind == 0x0800) return 0;
  const std::uint8_t g = kGunValues[p];
  if (gameType == 1) {
    if (kind == ACT_DUI) return f != 0 ? 1 : 0;
    if (IsKuaMark(kind)) return 2;
    if (kind == ACT_KAN) return 1;
    // The four that holds the gun value must itself be flagged. With 0x04 at position 0, flags
    // 0x10 give 2, while 0x01 flags only the other four and gives 0.
    if (IsDoubleDragon(kind)) return ((a != 0 && g == c[0]) || (b != 0 && g == c[5])) ? 2 : 0;
    if (kind == ACT_NEST) return cc != 0 ? 2 : 0;
    return 0;
  }
  if (gameType == 2) {
    if (kind == ACT_ZHAO || kind == ACT_SERVER_ZHAO) return 3;
    if (kind == ACT_DUI) return f != 0 ? 2 : 1;
    if (IsKuaMark(kind)) return 4;
    if (kind == ACT_KAN) return 2;
    if (IsDoubleDragon(kind)) {
      if (g == c[0]) return a != 0 ? 4 : 3;
      if (g == c[5]) return b != 0 ? 4 : 3;
      return 0;
    }
    if (kind == ACT_NEST) return cc != 0 ? 4 : 3;
    return 0;
  }
  // Types 3 and 4: the large weaves by their concealed groups first.
  const auto large = [&](int flag) -> std::uint8_t {
    if (gameType == 3) return flag != 0 ? 4 : 3;
    return flag != 0 ? 8 : 6;
  };
  if (kind == ACT_NEST) return large(a);
  if (nine && c[0] == g) return large(a);
  if (nine && c[5] == g) return large(b);
  // From here the centre card decides, not the value found above. Its place in the table also
  // tells a main value from another.
  int q = -1;
  for (int i = 0; i < 8; ++i)
    if (kGunValues[i] == z) q = i;
  if (q < 0) return 0;
  const bool mainQ = q < kMainGuns;
  // Type 3's marks for a main and another value; type 4 doubles them.
  int main = 0, other = 0;
  if (kind == ACT_ZHAO || kind == ACT_SERVER_ZHAO) {
    main = 3, other = 1;
    // Returned directly because type 4 gives 3 for another value here, where doubling the 1 of
    // type 3 would give 2.
    if (gameType == 4) return mainQ ? 6 : 3;
  } else if (kind == ACT_DUI && f != 0) {
    main = 2, other = 1;
  } else if (kind == ACT_DUI) {
    // An unflagged ACT_DUI also leaves early: type 4 gives 1 for another value, which doubling
    // type 3's 0 cannot produce.
    if (gameType == 3) return mainQ ? 1 : 0;
    return mainQ ? 2 : 1;
  } else if (IsKuaMark(kind)) {
    main = 4, other = 2;
  } else if (kind == ACT_KAN) {
    main = 2, other = 1;
  } else {
    return 0;
  }
  const int mark = mainQ ? main : other;
  // A 挎 of value 8 is marked 4 in type 3 and 8 in type 4; one of value 5 is marked 2 and 4.
  return static_cast<std::uint8_t>(gameType == 4 ? 2 * mark : mark);
}

}  // namespace quenbry
