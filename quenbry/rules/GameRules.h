// Weaves and rules functions of the second character-card game: layouts, hu
// values, sentence partners and the merges into the large combinations.
// The card byte and its helpers are the family's (zipai/rules/CardRules.h).
#pragma once

#include <cstdint>

#include "zipai/rules/CardRules.h"

namespace quenbry {

using zipai::INVALID_CHAIR;
using zipai::INVALID_INDEX;
using zipai::IsCardOrNone;
using zipai::IsValidCard;
using zipai::IsValidIndex;
using zipai::MAX_INDEX;

constexpr std::uint16_t GAME_PLAYER = 3;
constexpr std::uint8_t MAX_WEAVE = 10;         // weave slots per seat
constexpr std::uint8_t MAX_WEAVE_CARDS = 12;
constexpr std::uint8_t MAX_KUA_CHOICES = 5;

// Weave kinds. The low byte doubles as the offer mask and the answer.
constexpr std::uint16_t ACT_ZHAO = 0x0001;        // 招
constexpr std::uint16_t ACT_DUI = 0x0002;         // 对 (绍 when concealed)
constexpr std::uint16_t ACT_CHI = 0x0004;         // 吃, or 丫口 with two cards
constexpr std::uint16_t ACT_HU = 0x0008;          // 胡: offer and answer only
constexpr std::uint16_t ACT_KUA = 0x0010;         // 挎: four
constexpr std::uint16_t ACT_KUA_LOW = 0x0020;     // 半挎: four and the lower partner
constexpr std::uint16_t ACT_KUA_HIGH = 0x0040;    // 半挎: four and the higher partner
constexpr std::uint16_t ACT_KUA_FULL = 0x0080;    // 满挎: four and both partners
constexpr std::uint16_t ACT_KAN = 0x0100;         // 坎
constexpr std::uint16_t ACT_JU = 0x0200;          // 句
constexpr std::uint16_t ACT_YAKOU = 0x0400;       // 丫口
constexpr std::uint16_t ACT_DOUBLE_DRAGON = 0x0A00;  // 双龙, single card of colour 0
constexpr std::uint16_t ACT_DOUBLE_DRAGON_1 = 0x0B00;  // 双龙, single card of colour 1
constexpr std::uint16_t ACT_DOUBLE_DRAGON_2 = 0x0C00;  // 双龙, single card of colour 2
constexpr std::uint16_t ACT_NEST = 0x0D00;        // 一窝蛋
constexpr std::uint16_t ACT_SERVER_KUA = 0x2000;  // 半挎 as the server gives it
constexpr std::uint16_t ACT_SERVER_FULL = 0x4000; // [满挎] as the server gives it
constexpr std::uint16_t ACT_SERVER_ZHAO = 0x8000; // 招 as the server gives it

constexpr bool IsDoubleDragon(std::uint16_t kind) {
  return kind == ACT_DOUBLE_DRAGON || kind == ACT_DOUBLE_DRAGON_1 || kind == ACT_DOUBLE_DRAGON_2;
}
constexpr bool IsKuaKind(std::uint16_t kind) {
  return kind == ACT_KUA || kind == ACT_KUA_LOW || kind == ACT_KUA_HIGH || kind == ACT_KUA_FULL;
}

// Concealment flags of a weave (byte 19).
constexpr std::uint8_t CONCEAL_NONE = 0;      // made with another seat's card
constexpr std::uint8_t CONCEAL_OWN = 1;       // made from the player's own cards
constexpr std::uint8_t CONCEAL_ON_DUI = 2;    // 挎 added to an exposed 对
constexpr std::uint8_t CONCEAL_DECLARED = 0x15;  // 双龙 or 一窝蛋 declared whole

#pragma pack(push, 1)
// One weave of a seat; the server sends whole lists of them.
struct tagWeaveItem {
  std::uint16_t wWeaveKind;      // 0 = empty slot
  std::uint8_t cbCenterCard;
  std::uint8_t cbPublicCard;     // shown flag
  std::uint16_t wProvideUser;    // seat whose card completed the weave
  std::uint8_t cbCardCount;      // 0 to 12
  std::uint8_t cbCardData[MAX_WEAVE_CARDS];
  std::uint8_t cbConcealFlags;
};
#pragma pack(pop)
static_assert(sizeof(tagWeaveItem) == 20);

// A 挎 choice, or the list of fours declared at once.
struct tagKuaOption {
  std::uint8_t cbCardData[MAX_WEAVE_CARDS];     // cards of the choice
  std::uint16_t wActionCode[MAX_KUA_CHOICES];   // the first answers a single choice
  std::uint8_t cbActionCard[MAX_KUA_CHOICES];
  std::uint8_t cbChoiceCount;
  std::uint8_t cbMustAnswer;                    // 1: no pass button
};

// A 招 choice.
struct tagZhaoOption {
  std::uint8_t cbCardData[MAX_WEAVE_CARDS];
  std::uint16_t wActionCode;                    // ACT_ZHAO, or 0 = no choice
  std::uint8_t cbMustAnswer;
};

// A 吃 choice.
struct tagChiOption {
  std::uint8_t cbCardData[6];
  std::uint8_t cbReplyCard;                     // card sent with the answer
  std::uint16_t wActionCode;                    // ACT_CHI, or 0 = no choice
  std::uint8_t cbMustAnswer;
};

// Result of ChoosePartnerCards.
constexpr std::uint8_t PARTNER_LOWER = 0;
constexpr std::uint8_t PARTNER_HIGHER = 1;
constexpr std::uint8_t PARTNER_BOTH = 2;
constexpr std::uint8_t PARTNER_NONE = 3;

class CGameRules : public zipai::CCardHelpers {
 public:
  // Cards of a weave of `kind` around `card`; 0 and nothing written for a
  // kind without a layout or a byte that is not a card.
  static std::uint8_t BuildWeaveCards(std::uint16_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]);
  static std::uint8_t GetWeaveHuCount(const tagWeaveItem& weave);
  // The two other cards of the index's sentence; returns the index's colour,
  // or 3 (nothing written) for an index out of range.
  static std::uint8_t GetSentencePartners(std::uint8_t index, std::uint8_t& lower, std::uint8_t& higher);
  // Which partners go with a four: a partner held once or twice is added.
  static std::uint8_t ChoosePartnerCards(std::uint8_t index, std::uint8_t lowerCount, std::uint8_t higherCount);
  // How many of a new weave's cards came from the hand; takes the first copy
  // of `card` out of the list (the caller closes the hole).
  static std::uint8_t CountHandCards(std::uint16_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS],
                                     std::uint8_t offeredCard);
  static std::uint8_t MergeCardLists(std::uint8_t out[MAX_WEAVE_CARDS], const std::uint8_t* first,
                                     const std::uint8_t* second, std::uint8_t firstCount, std::uint8_t secondCount);
  // out = second four, first four, third four; returns the non-zero cards.
  static std::uint8_t MergeQuads(std::uint8_t out[MAX_WEAVE_CARDS], const std::uint8_t* first,
                                 const std::uint8_t* second, const std::uint8_t* third);

  // The weave-list operations work on one seat's ten slots and its count.
  static bool RemoveWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t index);
  static bool MergeKuaWeaves(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                             std::uint8_t cardIndex);
  static bool JoinYakouToKua(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t kuaIndex,
                             std::uint8_t yakouIndex, std::uint8_t cardIndex);
  static bool MergeNest(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                        std::uint8_t cardIndex);
  static bool CompleteKuaWithYakou(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, std::uint8_t newIndex,
                                   std::uint8_t cardIndex);
  // Adds a weave to a seat's ten; false when they are all used.
  static bool AddWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, const tagWeaveItem& weave);
  // Spoken name of a card (UTF-8), which also names its voice file;
  // nullptr for a byte that is not a card.
  static const char* GetCardName(std::uint8_t card);
  // One ACT_KUA choice for every kind held four times, at most five.
  static void FindQuads(const std::uint8_t counts[MAX_INDEX], tagKuaOption& option);

  // Guns of a won hand under game type 1 to 4: the total over the gun counts
  // by value (counts[value - 1]), and the guns one of the winner's weaves
  // shows (0: no mark). Other types give 0.
  static std::uint8_t GetGunTotal(std::uint16_t gameType, const std::uint8_t counts[8]);
  static std::uint8_t GetGunMark(std::uint16_t gameType, const tagWeaveItem& weave);
};

}  // namespace quenbry
