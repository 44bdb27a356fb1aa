// 2-7-10 cards and the stateless rules functions of the game: card byte and
// kind index, counts per kind, the search for three-card combinations, the
// ways to take an offered card (chi), group points and the layout of a
// winning hand.
//
// Card byte: (case << 4) | value, case 0 small, 1 big, value 1-10; 0 no card.
// Kind index: case * 10 + value - 1 (0-19); the twin is the same value in the
// other case. A byte that is no card never indexes a count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessik {

inline constexpr int KIND_COUNT = 20;
inline constexpr int MAX_HAND_CARDS = 21;   // most cards a hand reaches, winning card included
inline constexpr int MAX_HU_GROUPS = 7;     // groups of a winning layout
inline constexpr int MAX_CHI_OPTIONS = 6;
inline constexpr int MAX_HU_CANDIDATES = 76;
inline constexpr std::uint8_t INVALID_KIND = 0xFF;

// Combination codes of FindCombination and of a chi option's first byte.
inline constexpr std::uint8_t COMB_SMALL_PAIR = 0x01;  // two small and the big of one value
inline constexpr std::uint8_t COMB_BIG_PAIR = 0x02;    // two big and the small of one value
inline constexpr std::uint8_t COMB_2_7_10 = 0x04;
inline constexpr std::uint8_t COMB_RUN_LOW = 0x10;     // the card lowest in the run
inline constexpr std::uint8_t COMB_RUN_MID = 0x20;
inline constexpr std::uint8_t COMB_RUN_HIGH = 0x40;

// Group kinds of tagCardWeave.
inline constexpr std::uint8_t WEAVE_THREE = 1;   // three held in hand
inline constexpr std::uint8_t WEAVE_CHI = 2;     // a three-card combination
inline constexpr std::uint8_t WEAVE_DUI = 8;     // a pair claimed with a third card
inline constexpr std::uint8_t WEAVE_FOUR = 24;   // four held in hand
inline constexpr std::uint8_t WEAVE_KAI = 32;    // four made with a claimed card

using KindCounts = std::uint8_t[KIND_COUNT];

#pragma pack(push, 1)

struct tagCardWeave {
  std::uint8_t cbWeaveKind;
  std::uint8_t cbCardCount;  // 3 or 4
  std::uint8_t cbCenterCard;  // the claimed card or the card of the group
  std::uint8_t cbCardData[4];
};
static_assert(sizeof(tagCardWeave) == 7);

struct tagChiOption {
  std::uint8_t cbChiKind;      // combination code of the first combination
  std::uint8_t cbCenterCard;   // the offered card
  std::uint8_t cbResultCount;  // combinations in the option, 1 to 3
  std::uint8_t cbCardData[3][3];  // first: the offered card, then two hand cards
};
static_assert(sizeof(tagChiOption) == 12);

struct tagHuAnalysis {
  std::uint8_t cbEyeCard;   // the pair card, 0 when none
  std::uint8_t cbHuPoints;
  std::uint8_t cbReserved;
  std::uint8_t cbWeaveCount;
  tagCardWeave WeaveArray[MAX_HU_GROUPS];
};
static_assert(sizeof(tagHuAnalysis) == 53);

struct tagHuLayout {
  std::uint8_t cbEyeCard;
  std::uint8_t cbPoints;
  std::uint8_t cbWeaveCount;
  tagCardWeave WeaveArray[MAX_HU_GROUPS];
};
static_assert(sizeof(tagHuLayout) == 52);

#pragma pack(pop)

class CGameRules {
 public:
  virtual ~CGameRules() = default;

  // --- cards and counts ----------------------------------------------------

  static constexpr bool IsValidCard(std::uint8_t card) {
    const std::uint8_t value = card & 0x0F;
    return (card >> 4) <= 1 && value >= 1 && value <= 10;
  }
  static constexpr bool IsBigCard(std::uint8_t card) { return (card & 0xF0) == 0x10; }

  // Plain arithmetic on a valid kind; 0 for an index outside 0-19.
  static constexpr std::uint8_t IndexToCard(std::uint8_t index) {
    if (index >= KIND_COUNT) return 0;
    return static_cast<std::uint8_t>((index % 10 + 1) | ((index / 10) << 4));
  }
  // INVALID_KIND for 0 and every byte that is no card.
  static constexpr std::uint8_t CardToIndex(std::uint8_t card) {
    if (!IsValidCard(card)) return INVALID_KIND;
    return static_cast<std::uint8_t>((card >> 4) * 10 + (card & 0x0F) - 1);
  }
  static constexpr std::uint8_t TwinIndex(std::uint8_t index) { return (index + 10) % KIND_COUNT; }

  // Clears the counts and counts every valid card; gives the number counted.
  static std::size_t CardsToCounts(const std::uint8_t* cards, std::size_t count, KindCounts& counts);
  // Cards in kind order, each repeated by its count; writes at most
  // MAX_HAND_CARDS and gives the number written.
  static std::size_t CountsToCards(const KindCounts& counts, std::uint8_t* cards);
  static bool AllEqual(const std::uint8_t* cards, std::size_t count);

  // Removes one list entry per card (the first equal one) and moves the rest
  // to the front; all or nothing. A list longer than MAX_HAND_CARDS fails.
  static bool RemoveCardsFromList(std::uint8_t* list, std::size_t count, const std::uint8_t* cards,
                                  std::size_t removeCount);
  // Takes one of the card's kind when it holds 1 to 4.
  static bool RemoveCard(KindCounts& counts, std::uint8_t card);
  // Takes the cards in order, all or nothing.
  static bool RemoveCards(KindCounts& counts, const std::uint8_t* cards, std::size_t count);

  // --- combinations ----------------------------------------------------------

  // One three-card combination holding the card, all of its cards in the
  // counts; takes them out and gives its code, 0 when none.
  static std::uint8_t FindCombination(KindCounts& counts, std::uint8_t card, std::uint8_t out[3]);
  // The ways to take an offered card: every option uses up all copies of it
  // in the hand. Gives the number of options (at most 6); counts unchanged.
  static std::size_t AnalyseChi(const KindCounts& counts, std::uint8_t card,
                                tagChiOption options[MAX_CHI_OPTIONS]);

  // --- points and winning layout -----------------------------------------------

  static std::uint8_t GetWeavePoints(const tagCardWeave& weave);

  // Lays out a winning hand: threes and fours held become groups, then the
  // rest (with the winning card) is split into groups of three and at most
  // one pair, choosing the layout with the most points (the last found among
  // equals). True when the points with those already laid reach 10; false
  // also for a hand that cannot be laid out or does not fit the record.
  static bool AnalyseHuLayout(const KindCounts& counts, std::uint8_t winningCard, int laidPoints,
                              tagHuAnalysis& out);
};

}  // namespace tessik
