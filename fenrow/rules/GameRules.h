// Flower cards and the stateless rules functions every flower-card build (and
// the clients that share the card layout) call: card and kind conversion,
// counts per kind, jing budgets, the cards of a weave and its hu value.
//
// Card byte: 0x01-0x0A numbers 一..十, 0x11 0x13 0x15 0x17 0x19 the jing copies
// of 一 三 五 七 九, 0x21-0x2C characters 孔 几 上 大 人 土 化 千 可 知 礼 子,
// 0x31 the bie-zi card of the builds that have one; 0 is no card.
// Kind index: numbers 0-9, characters 10-21, bie zi 22; a jing copy shares its
// plain card's index.
//
// Every function is safe on any byte: a byte that is no card of the build has
// kind index 0xFF and is never counted, an index outside the build's kinds has
// no card (0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fenrow/rules/Build.h"

namespace fenrow {

// Weave kinds; the claim and declaration action bits, plus 64 for a sentence.
inline constexpr std::uint8_t WEAVE_DUI = 0x01;        // three of a kind (对)
inline constexpr std::uint8_t WEAVE_KAIZHAO = 0x02;    // four, claimed (开招)
inline constexpr std::uint8_t WEAVE_TUANYUAN = 0x04;   // five, claimed (团圆)
inline constexpr std::uint8_t WEAVE_CANG_FOUR = 0x10;  // four declared from the hand (藏)
inline constexpr std::uint8_t WEAVE_CANG_FIVE = 0x20;  // five declared from the hand (藏)
inline constexpr std::uint8_t WEAVE_SENTENCE = 0x40;   // three different kinds

inline constexpr int MAX_WEAVE_CARDS = 5;
inline constexpr std::uint8_t JING_MASK = 0x10;
inline constexpr std::uint8_t BIE_ZI_CARD = 0x31;
inline constexpr std::uint8_t BIE_ZI_KIND = 22;

#pragma pack(push, 1)

// One exposed weave of a seat.
struct tagWeaveItem {
  std::uint8_t cbWeaveKind;  // WEAVE_...
  std::uint8_t cbCardData;   // the plain or jing card the server named
  std::uint8_t cbOpen;       // 1 once shown
  std::uint16_t wValue;      // copied from the weave message, kept as is
  std::uint8_t cbJingCount;  // jing cards among the weave's cards
};
static_assert(sizeof(tagWeaveItem) == 6);

// Kinds the player may declare as four (held four or five times).
struct tagFourKindList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[6];
};
static_assert(sizeof(tagFourKindList) == 7);

// Kinds the player may declare as five (held five times, or extending a
// claimed four).
struct tagFiveKindList {
  std::uint8_t cbCount;
  std::uint8_t cbCardData[5];
};
static_assert(sizeof(tagFiveKindList) == 6);

#pragma pack(pop)

template <class Build>
class TGameRules {
 public:
  static constexpr int kKindCount = Build::kKindCount;
  using KindCounts = std::uint8_t[kKindCount];
  using JingCounts = std::uint8_t[JING_SLOTS];
  using WeaveCards = std::uint8_t[MAX_WEAVE_CARDS];

  virtual ~TGameRules() = default;

  // --- card bytes and kind indices ---------------------------------------

  static constexpr bool IsValidCard(std::uint8_t card) {
    const std::uint8_t value = card & 0x0F;
    switch (card >> 4) {
      case 0: return value >= 1 && value <= 10;
      case 1: return value <= 9 && (value & 1) != 0;
      case 2: return value >= 1 && value <= 12;
      default: return Build::kBieZiCards > 0 && card == BIE_ZI_CARD;
    }
  }
  static constexpr bool IsJingCard(std::uint8_t card) { return (card & 0xF0) == JING_MASK && IsValidCard(card); }
  static constexpr bool IsValidKind(std::uint8_t index) { return index < kKindCount; }
  // 一 三 五 七 九, the kinds with jing copies.
  static constexpr bool IsOddKind(std::uint8_t index) { return index <= 8 && (index & 1) == 0; }
  // Slot of an odd kind in the per-odd-kind tables.
  static constexpr std::uint8_t JingSlot(std::uint8_t oddKind) { return oddKind >> 1; }

  static constexpr bool AreValidCards(const std::uint8_t* cards, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      if (!IsValidCard(cards[i])) return false;
    return true;
  }

  // Kind index of a card; 0xFF for card 0 and every byte that is no card.
  static constexpr std::uint8_t CardToIndex(std::uint8_t card) {
    if (!IsValidCard(card)) return INVALID_KIND;
    if (card == BIE_ZI_CARD) return BIE_ZI_KIND;
    const std::uint8_t value = card & 0x0F;
    return (card >> 4) <= 1 ? value - 1 : value + 9;
  }

  // Plain card of a kind index (never a jing copy); 0 outside the build's kinds.
  static constexpr std::uint8_t IndexToCard(std::uint8_t index) {
    if (index < 10) return index + 1;
    if (index < 22) return (index - 9) | 0x20;
    if (index < kKindCount) return BIE_ZI_CARD;
    return 0;
  }

  // The deck in kind order: per kind its plain copies, then its jing copies;
  // the bie-zi cards after the five 十.
  static constexpr std::array<std::uint8_t, Build::kDeckSize> Deck() {
    std::array<std::uint8_t, Build::kDeckSize> deck{};
    std::size_t n = 0;
    for (std::uint8_t index = 0; index < 22; ++index) {
      if (index == 10)
        for (int i = 0; i < Build::kBieZiCards; ++i) deck[n++] = BIE_ZI_CARD;
      const std::uint8_t card = IndexToCard(index);
      const int jing = IsOddKind(index) ? 2 : 0;
      for (int i = 0; i < 5 - jing; ++i) deck[n++] = card;
      for (int i = 0; i < jing; ++i) deck[n++] = card | JING_MASK;
    }
    return deck;
  }

  // --- counts per kind and jing counts ------------------------------------

  // Clears the counts and adds one per card at its kind; bytes that are no
  // card are not counted.
  static void CardsToHistogram(const std::uint8_t* cards, std::size_t count, KindCounts& counts);

  // Takes the cards out of the counts in list order, all or nothing: at the
  // first card whose kind has none left (or that is no card) every card taken
  // so far is put back and the result is false.
  static bool RemoveCards(KindCounts& counts, const std::uint8_t* cards, std::size_t count);

  // Kind indices to cards; an odd kind whose budget slot is above 0 gives its
  // jing copy and spends one. Indices outside the build give card 0.
  static void IndicesToCards(const std::uint8_t* indices, std::size_t count, std::uint8_t* cards,
                             JingCounts& budget);

  // Adds one per jing card at its odd kind's slot (slots are not cleared);
  // gives the number of jing cards in the list.
  static std::uint8_t CountJingCards(const std::uint8_t* cards, std::size_t count, JingCounts& jing);
  static void CountJingCardsEx(const std::uint8_t* cards, std::size_t count, JingCounts& jing) {
    CountJingCards(cards, count, jing);
  }

  // --- weaves --------------------------------------------------------------

  // Cards of a three (1), four (2) or five (4) of one kind from a card byte,
  // jing copies first; gives the weave's card count (0 for other weave kinds
  // and for a byte that is no card). Jing counts without a layout write
  // nothing; kinds without jing copies are always built plain.
  static std::uint8_t GetKindWeaveCards(std::uint8_t weaveKind, std::uint8_t card, WeaveCards& cards,
                                        std::uint8_t jingCount);

  // Cards of any weave from a kind index (sentences always plain).
  static std::uint8_t BuildWeaveCards(std::uint8_t weaveKind, std::uint8_t index, WeaveCards& cards,
                                      std::uint8_t jingCount);

  // Hu value of one exposed weave, by the build's hu table.
  static std::uint8_t GetWeaveHuCount(const tagWeaveItem& weave);

  // Kinds held exactly four or five times, in kind order; 0x10 when any.
  static std::uint8_t GetFourOrFiveKinds(const KindCounts& counts, tagFourKindList& list);

  // Kinds held exactly five times, then the claimed fours (weave kind 2)
  // whose fifth card is in the hand; 0x20 when any.
  static std::uint8_t GetFiveOfKindChoices(const KindCounts& counts, const tagWeaveItem* weaves,
                                           std::size_t weaveCount, tagFiveKindList& list);
};

using CGameRules = TGameRules<ThreeJingBuild>;

// The sentences of three character-table kinds, by identifying kind index.
struct SentenceTriad {
  std::uint8_t cbIndex;
  std::uint8_t cbCards[3];
};
inline constexpr SentenceTriad kSentenceTriads[] = {
    {10, {0x21, 0x01, 0x22}},  // 孔 一 几
    {12, {0x23, 0x24, 0x25}},  // 上 大 人
    {15, {0x07, 0x0A, 0x26}},  // 七 十 土
    {16, {0x27, 0x03, 0x28}},  // 化 三 千
    {18, {0x29, 0x2A, 0x2B}},  // 可 知 礼
    {21, {0x08, 0x09, 0x2C}},  // 八 九 子
};

// ---------------------------------------------------------------------------

template <class Build>
void TGameRules<Build>::CardsToHistogram(const std::uint8_t* cards, std::size_t count, KindCounts& counts) {
  for (auto& c : counts) c = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    if (index < kKindCount) ++counts[index];
  }
}

template <class Build>
bool TGameRules<Build>::RemoveCards(KindCounts& counts, const std::uint8_t* cards, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = CardToIndex(cards[i]);
    if (index >= kKindCount || counts[index] == 0) {
      for (std::size_t back = 0; back < i; ++back) ++counts[CardToIndex(cards[back])];
      return false;
    }
    --counts[index];
  }
  return true;
}

template <class Build>
void TGameRules<Build>::IndicesToCards(const std::uint8_t* indices, std::size_t count, std::uint8_t* cards,
                                       JingCounts& budget) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t index = indices[i];
    if (IsOddKind(index) && budget[JingSlot(index)] > 0) {
      --budget[JingSlot(index)];
      cards[i] = IndexToCard(index) | JING_MASK;
    } else {
      cards[i] = IndexToCard(index);
    }
  }
}

template <class Build>
std::uint8_t TGameRules<Build>::CountJingCards(const std::uint8_t* cards, std::size_t count, JingCounts& jing) {
  std::uint8_t found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsJingCard(cards[i])) continue;
    ++jing[JingSlot(CardToIndex(cards[i]))];
    ++found;
  }
  return found;
}

template <class Build>
std::uint8_t TGameRules<Build>::GetKindWeaveCards(std::uint8_t weaveKind, std::uint8_t card, WeaveCards& cards,
                                                  std::uint8_t jingCount) {
  std::uint8_t total;
  switch (weaveKind) {
    case WEAVE_DUI: total = 3; break;
    case WEAVE_KAIZHAO: total = 4; break;
    case WEAVE_TUANYUAN: total = 5; break;
    default: return 0;
  }
  if (!IsValidCard(card)) return 0;
  if (!IsOddKind(CardToIndex(card))) jingCount = 0;
  if (jingCount == 0) {
    for (std::uint8_t i = 0; i < total; ++i) cards[i] = card;
    return total;
  }
  // A five holds both jing copies or none.
  if (jingCount > 2 || (weaveKind == WEAVE_TUANYUAN && jingCount != 2)) return total;
  const std::uint8_t plain = card & 0x0F;
  for (std::uint8_t i = 0; i < total; ++i) cards[i] = i < jingCount ? (plain | JING_MASK) : plain;
  return total;
}

template <class Build>
std::uint8_t TGameRules<Build>::BuildWeaveCards(std::uint8_t weaveKind, std::uint8_t index, WeaveCards& cards,
                                                std::uint8_t jingCount) {
  switch (weaveKind) {
    case WEAVE_DUI:
      return GetKindWeaveCards(WEAVE_DUI, IndexToCard(index), cards, jingCount);
    case WEAVE_KAIZHAO:
    case WEAVE_CANG_FOUR:
      return GetKindWeaveCards(WEAVE_KAIZHAO, IndexToCard(index), cards, jingCount);
    case WEAVE_TUANYUAN:
    case WEAVE_CANG_FIVE: {
      const std::uint8_t plain = IndexToCard(index);
      if (plain == 0) return 0;
      if (!IsOddKind(index)) jingCount = 0;
      if (jingCount > 2) return 5;
      // One or two jing both give the two jing copies: a five holds both.
      const std::uint8_t jing = jingCount == 0 ? 0 : 2;
      for (std::uint8_t i = 0; i < 5; ++i) cards[i] = i < jing ? (plain | JING_MASK) : plain;
      return 5;
    }
    case WEAVE_SENTENCE:
      if (index < 8) {
        for (std::uint8_t i = 0; i < 3; ++i) cards[i] = IndexToCard(index + i);
      } else {
        for (const auto& triad : kSentenceTriads)
          if (triad.cbIndex == index)
            for (std::uint8_t i = 0; i < 3; ++i) cards[i] = triad.cbCards[i];
      }
      return 3;
    default:
      return 0;
  }
}

template <class Build>
std::uint8_t TGameRules<Build>::GetWeaveHuCount(const tagWeaveItem& weave) {
  int row;
  switch (weave.cbWeaveKind) {
    case WEAVE_DUI: row = 0; break;
    case WEAVE_KAIZHAO: row = 1; break;
    case WEAVE_TUANYUAN: row = 2; break;
    default: return 0;
  }
  const std::uint8_t k = CardToIndex(weave.cbCardData);
  if (k >= kKindCount) return 0;
  int column;
  if (k == 0 || k == 8)
    column = 0;
  else if (k == 2 || k == 4 || k == 6)
    column = 1;
  else if (k == 12 || k == 13 || k == 14 || k == 18 || k == 19 || k == 20)
    column = 2;
  else
    column = 3;
  const int jing = weave.cbJingCount < 3 ? weave.cbJingCount : 3;
  return Build::kHuTable.value[row][column][jing];
}

template <class Build>
std::uint8_t TGameRules<Build>::GetFourOrFiveKinds(const KindCounts& counts, tagFourKindList& list) {
  list = {};
  for (std::uint8_t index = 0; index < kKindCount; ++index) {
    if (counts[index] != 4 && counts[index] != 5) continue;
    if (list.cbCount >= std::size(list.cbCardData)) break;
    list.cbCardData[list.cbCount++] = IndexToCard(index);
  }
  return list.cbCount > 0 ? WEAVE_CANG_FOUR : 0;
}

template <class Build>
std::uint8_t TGameRules<Build>::GetFiveOfKindChoices(const KindCounts& counts, const tagWeaveItem* weaves,
                                                     std::size_t weaveCount, tagFiveKindList& list) {
  list = {};
  auto append = [&list](std::uint8_t card) {
    if (list.cbCount < std::size(list.cbCardData)) list.cbCardData[list.cbCount++] = card;
  };
  for (std::uint8_t index = 0; index < kKindCount; ++index)
    if (counts[index] == 5) append(IndexToCard(index));
  for (std::size_t i = 0; i < weaveCount; ++i) {
    if (weaves[i].cbWeaveKind != WEAVE_KAIZHAO) continue;
    const std::uint8_t index = CardToIndex(weaves[i].cbCardData);
    if (index < kKindCount && counts[index] == 1) append(IndexToCard(index));
  }
  return list.cbCount > 0 ? WEAVE_CANG_FIVE : 0;
}

// Guns of a hu count: the win offer's, and the result's (none for 0).
constexpr std::int32_t OfferGunCount(std::int32_t hu) { return (hu - 17) / 5 + 1; }
constexpr std::int32_t ResultGunCount(std::int32_t hu) { return hu == 0 ? 0 : OfferGunCount(hu); }

// The last chair with a negative score, or 0xFFFF.
constexpr std::uint16_t ForcedQuitChair(const std::int64_t (&scores)[GAME_PLAYER]) {
  std::uint16_t chair = INVALID_CHAIR;
  for (int i = 0; i < GAME_PLAYER; ++i)
    if (scores[i] < 0) chair = static_cast<std::uint16_t>(i);
  return chair;
}

extern template class TGameRules<ThreeJingBuild>;

}  // namespace fenrow
