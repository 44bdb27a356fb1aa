// The three-player character-card game's weaves and rules functions: the
// weave kinds and the stored weave, and the rules that lay out and value
// them, over the family's card byte and helpers (zipai/rules/CardRules.h).
// Pure code: no windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zipai/rules/CardRules.h"

namespace orrick {

using zipai::MAX_INDEX;
using zipai::COLOR_COUNT;
using zipai::VALUE_COUNT;
using zipai::INVALID_INDEX;
using zipai::GAME_PLAYER;
using zipai::INVALID_CHAIR;
using zipai::IsValidCard;
using zipai::IsCardOrNone;
using zipai::IsValidIndex;
using zipai::IsValidChair;
using zipai::IsChairOrNone;
using zipai::AreCardsOrNone;
using zipai::IsValidHistogram;
using zipai::AppendBounded;
using zipai::CCardHelpers;

constexpr std::uint8_t MAX_WEAVE = 6;       // stored weaves per seat
constexpr std::uint8_t MAX_WEAVE_CARDS = 4;

// Weave kinds; the same bits are the server's offer mask and the answers.
constexpr std::uint8_t ACT_MAO = 0x01;      // 毛: four declared from the hand
constexpr std::uint8_t ACT_KAI_MAO = 0x02;  // 开毛: four completed with an outside card
constexpr std::uint8_t ACT_KAN = 0x04;      // 坎: three held in the hand
constexpr std::uint8_t ACT_CHI = 0x08;      // 吃: sentence with a played card
constexpr std::uint8_t ACT_JU = 0x10;       // 句: sentence
constexpr std::uint8_t ACT_DUI = 0x20;      // 对: three with a played card
constexpr std::uint8_t ACT_HU = 0x40;       // 胡: offer and answer only
constexpr std::uint8_t ACT_YAKOU = 0x80;    // 丫口: the pair of a winning layout

#pragma pack(push, 1)
// One weave of a seat, also carried inside server records.
struct tagWeaveItem {
  std::uint8_t cbWeaveKind;    // one ACT_ bit, 0 = empty
  std::uint8_t cbCenterCard;   // card naming the weave (a kind index in win layouts)
  std::uint8_t cbPublicCard;   // shown flag
  std::uint16_t wOperateValue; // copied from the operate result, unused
  std::uint8_t cbCardCount;
  std::uint8_t cbCardData[MAX_WEAVE_CARDS];
};
#pragma pack(pop)
static_assert(sizeof(tagWeaveItem) == 10);

class CGameRules : public CCardHelpers {
 public:
  // Cards of a weave from one of its cards; 0 and nothing written for an
  // unknown kind or a byte that is not a card.
  static std::uint8_t GetWeaveCards(std::uint8_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // The same from a kind index (0 for an index out of range).
  static std::uint8_t BuildWeaveCards(std::uint8_t kind, std::uint8_t index, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // Cards that leave the hand when the weave is made with `card`.
  static std::uint8_t GetHandCardsOfWeave(std::uint8_t kind, std::uint8_t card, std::uint8_t cards[MAX_WEAVE_CARDS]);
  // Hu value of one stored weave.
  static std::uint8_t GetWeaveHuCount(const tagWeaveItem& weave);
  // Adds a weave to a seat's six; false when they are all used.
  static bool AddWeave(tagWeaveItem weaves[MAX_WEAVE], std::uint8_t& count, const tagWeaveItem& weave);
  // Spoken name of a card (UTF-8), which also names its voice file;
  // nullptr for a byte that is not a card.
  static const char* GetCardName(std::uint8_t card);
};

}  // namespace orrick
