// The flower-card layout every game played with flower cards shares: card
// bytes and kind indices, counts per kind, the budget of jing copies per odd
// number, and the cards of a weave. TFlowerCards is compiled for a number of
// kinds and of bie-zi cards; hu values, records and every program value are
// the clients'.
//
// Card byte: 0x01-0x0A numbers 一..十, 0x11 0x13 0x15 0x17 0x19 the jing copies
// of 一 三 五 七 九, 0x21-0x2C characters 孔 几 上 大 人 土 化 千 可 知 礼 子,
// 0x31 the bie-zi card of a layout that has one; 0 is no card.
// Kind index: numbers 0-9, characters 10-21, bie zi 22; a jing copy shares its
// plain card's index.
//
// Every function is safe on any byte: a byte that is no card of the layout
// has kind index 0xFF and is never counted, an index outside the layout's
// kinds has no card (0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace flower {

inline constexpr int JING_SLOTS = 5;  // one per odd kind 一 三 五 七 九
inline constexpr std::uint8_t INVALID_KIND = 0xFF;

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

template <int KindCount, int BieZiCards>
struct TFlowerCards {
  static constexpr int kKindCount = KindCount;
  static constexpr int kDeckSize = 110 + BieZiCards;
  using KindCounts = std::uint8_t[kKindCount];
  using JingCounts = std::uint8_t[JING_SLOTS];
  using WeaveCards = std::uint8_t[MAX_WEAVE_CARDS];

  // --- card bytes and kind indices ---------------------------------------

  static constexpr bool IsValidCard(std::uint8_t card) {
    const std::uint8_t value = card & 0x0F;
    switch (card >> 4) {
      case 0: return value >= 1 && value <= 10;
      case 1: return value <= 9 && (value & 1) != 0;
      case 2: return value >= 1 && value <= 12;
      default: return BieZiCards > 0 && card == BIE_ZI_CARD;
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

  // Plain card of a kind index (never a jing copy); 0 outside the layout's kinds.
  static constexpr std::uint8_t IndexToCard(std::uint8_t index) {
    if (index < 10) return index + 1;
    if (index < 22) return (index - 9) | 0x20;
    if (index < kKindCount) return BIE_ZI_CARD;
    return 0;
  }

  // The deck in kind order: per kind its plain copies, then its jing copies;
  // the bie-zi cards after the five 十.
  static constexpr std::array<std::uint8_t, kDeckSize> Deck() {
    std::array<std::uint8_t, kDeckSize> deck{};
    std::size_t n = 0;
    for (std::uint8_t index = 0; index < 22; ++index) {
      if (index == 10)
        for (int i = 0; i < BieZiCards; ++i) deck[n++] = BIE_ZI_CARD;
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
  static void CardsToHistogram(const std::uint8_t* cards, std::size_t count, KindCounts& counts) {
    for (auto& c : counts) c = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t index = CardToIndex(cards[i]);
      if (index < kKindCount) ++counts[index];
    }
  }

  // Takes the cards out of the counts in list order, all or nothing: at the
  // first card whose kind has none left (or that is no card) every card taken
  // so far is put back and the result is false.
  static bool RemoveCards(KindCounts& counts, const std::uint8_t* cards, std::size_t count) {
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

  // Kind indices to cards; an odd kind whose budget slot is above 0 gives its
  // jing copy and spends one. Indices outside the layout give card 0.
  static void IndicesToCards(const std::uint8_t* indices, std::size_t count, std::uint8_t* cards,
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

  // Adds one per jing card at its odd kind's slot (slots are not cleared);
  // gives the number of jing cards in the list.
  static std::uint8_t CountJingCards(const std::uint8_t* cards, std::size_t count, JingCounts& jing) {
    std::uint8_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!IsJingCard(cards[i])) continue;
      ++jing[JingSlot(CardToIndex(cards[i]))];
      ++found;
    }
    return found;
  }
  static void CountJingCardsEx(const std::uint8_t* cards, std::size_t count, JingCounts& jing) {
    CountJingCards(cards, count, jing);
  }

  // --- weaves --------------------------------------------------------------

  // Cards of a three (1), four (2) or five (4) of one kind from a card byte,
  // jing copies first; gives the weave's card count (0 for other weave kinds
  // and for a byte that is no card). Jing counts without a layout write
  // nothing; kinds without jing copies are always built plain.
  static std::uint8_t GetKindWeaveCards(std::uint8_t weaveKind, std::uint8_t card, WeaveCards& cards,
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

  // Cards of any weave from a kind index (sentences always plain).
  static std::uint8_t BuildWeaveCards(std::uint8_t weaveKind, std::uint8_t index, WeaveCards& cards,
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
};

// The layout of 22 kinds without bie-zi cards.
using CFlowerCards = TFlowerCards<22, 0>;

}  // namespace flower
