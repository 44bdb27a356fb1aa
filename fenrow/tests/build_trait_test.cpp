// A build that differs the way the bie-zi and five-jing builds do (one more
// kind, a longer win layout, record tails, its own hu values, a message of
// its own) reuses the rules and records through its trait alone.
#include <gtest/gtest.h>

#include "common/testing/RecordWriter.h"
#include "fenrow/protocol/RecordChecks.h"

namespace wide {

#pragma pack(push, 1)
// Derives from the base offer, so the new byte follows the base fields and their offsets stay
// unchanged.
struct HuOfferWithKind : fenrow::tagHuOffer {
  std::uint8_t cbBieZiKind;
};
struct BieZiKindTail {
  std::uint8_t cbBieZiKind;
};
struct MoveFlagTail {
  std::uint8_t cbMoveFlag;
};
// Three bytes when packed: the static sub-command takes no room in the record.
struct Trustee {
  static constexpr std::uint16_t kSubCmd = 110;
  std::uint16_t wChair;
  std::uint8_t cbTrustee;
};
#pragma pack(pop)

// Accepts 0xFF or one of the kind indices 2, 4 and 6. The overload is declared after the reading
// header, so it is found through its argument's namespace and must stay in the tail's own.
inline bool CheckTail(const BieZiKindTail& tail, const fenrow::ReadContext&) {
  return tail.cbBieZiKind == 0xFF || tail.cbBieZiKind == 2 || tail.cbBieZiKind == 4 || tail.cbBieZiKind == 6;
}
inline bool CheckTail(const MoveFlagTail& tail, const fenrow::ReadContext&) { return tail.cbMoveFlag <= 1; }
inline bool IsWellFormed(const Trustee& r, const fenrow::ReadContext&) { return fenrow::IsChair(r.wChair); }

// Every odd kind valued as 三 五 七.
inline constexpr fenrow::HuTable kAllOddHuTable = {{
    {{3, 4, 5, 0}, {3, 4, 5, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},
    {{0, 12, 14, 0}, {0, 12, 14, 0}, {4, 4, 4, 4}, {2, 2, 2, 2}},
    {{28, 28, 28, 28}, {28, 28, 28, 28}, {8, 8, 8, 8}, {4, 4, 4, 4}},
}};

// Members named here hide those of ThreeJingBuild and the rest are inherited. The deck size must
// agree with the kind counts, or the static_assert in TGameRules fails: 22 kinds of five cards and
// one bie zi make 111.
struct WideBuild : fenrow::ThreeJingBuild {
  static constexpr int kKindCount = 23;
  static constexpr int kBieZiCards = 1;
  static constexpr int kDeckSize = 111;
  static constexpr const fenrow::HuTable& kHuTable = kAllOddHuTable;
  using HuOffer = HuOfferWithKind;
  using SceneOpeningTail = BieZiKindTail;
  using ScenePlayTail = BieZiKindTail;
  using OpeningResultTail = MoveFlagTail;
  using ExtraMessages = fenrow::MessageList<Trustee>;
};

using Rules = fenrow::TGameRules<WideBuild>;

// A changed field, tail or packing shifts these sizes and stops the build. The one-byte tail of
// the opening scene, for example, sits at offset 104 of 105.
static_assert(sizeof(fenrow::TGameStart<WideBuild>) == 69);
static_assert(sizeof(fenrow::TSendCard<WideBuild>) == 37);
static_assert(sizeof(fenrow::TOperateNotify<WideBuild>) == 34);
static_assert(sizeof(fenrow::TOpeningResult<WideBuild>) == 38);
static_assert(sizeof(fenrow::TGameEnd<WideBuild>) == 191);
static_assert(sizeof(fenrow::TSceneOpening<WideBuild>) == 105);
static_assert(sizeof(fenrow::TScenePlay<WideBuild>) == 359);
static_assert(sizeof(fenrow::TOperateResult<WideBuild>) == 10);
static_assert(sizeof(fenrow::TPlayStart<WideBuild>) == 39);

TEST(BuildTrait, KindCountAndDeckFollowTheTrait) {
  EXPECT_EQ(Rules::CardToIndex(0x31), 22);
  EXPECT_EQ(Rules::IndexToCard(22), 0x31);
  // Index 23 is the first past the last kind and gives card 0.
  EXPECT_EQ(Rules::IndexToCard(23), 0);
  EXPECT_EQ(fenrow::CGameRules::CardToIndex(0x31), 0xFF);  // the base build has no bie zi

  constexpr auto deck = Rules::Deck();
  static_assert(deck.size() == 111);
  // Kinds 0 to 9 fill places 0 to 49 with five cards each, then the single bie zi comes before
  // 0x21.
  EXPECT_EQ(deck[49], 0x0A);
  EXPECT_EQ(deck[50], 0x31);
  EXPECT_EQ(deck[51], 0x21);

  Rules::KindCounts counts;
  Rules::CardsToHistogram(deck.data(), deck.size(), counts);
  EXPECT_EQ(counts[22], 1);
  const std::uint8_t bieZi[] = {0x31, 0x31};
  // Asking for two of a card held once fails as a whole: the first is not taken either, so the
  // count stays 1.
  EXPECT_FALSE(Rules::RemoveCards(counts, bieZi, 2));
  EXPECT_EQ(counts[22], 1);

  std::uint8_t cards[5];
  EXPECT_EQ(Rules::BuildWeaveCards(fenrow::WEAVE_KAIZHAO, 22, cards, 0), 4);
  EXPECT_EQ(cards[3], 0x31);
}

TEST(BuildTrait, HuValuesFollowTheTrait) {
  const fenrow::tagWeaveItem threeOfOne = {1, 0x01, 1, 0, 0};
  const fenrow::tagWeaveItem fiveOfNine = {4, 0x09, 1, 0, 2};
  const fenrow::tagWeaveItem fourOfBieZi = {2, 0x31, 1, 0, 0};
  // Row 0, column 0, no jing: 3. The five of nine is kind 8 with two jing, so row 2, column 0: 28.
  // The bie zi, kind 22, falls to the last column, and its four in row 1 gives 2.
  EXPECT_EQ(Rules::GetWeaveHuCount(threeOfOne), 3);
  EXPECT_EQ(fenrow::CGameRules::GetWeaveHuCount(threeOfOne), 0);
  EXPECT_EQ(Rules::GetWeaveHuCount(fiveOfNine), 28);
  EXPECT_EQ(fenrow::CGameRules::GetWeaveHuCount(fiveOfNine), 6);
  EXPECT_EQ(Rules::GetWeaveHuCount(fourOfBieZi), 2);
}

TEST(BuildTrait, RecordsGrowAndTheBuildsOwnMessagesAreRead) {
  using fenrow::ReadGameMessage;
  using fenrow::ReadGameScene;
  using fenrow::ReadStatus;
  using tctest::Record;

  Record send(37);
  send.U8(0, 1).U8(1, 0x31).U16(4, 2).U8(36, 4);
  // One byte short cuts off the offer's added kind at offset 36, and the record is refused by size
  // before any field is used.
  EXPECT_EQ(ReadGameMessage<WideBuild>(102, send.data(), 36).status, ReadStatus::WrongSize);
  const auto read = ReadGameMessage<WideBuild>(102, send.data(), send.size());
  const auto* draw = read.Get<fenrow::TSendCard<WideBuild>>();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->cbCardData[0], 0x31);
  EXPECT_EQ(draw->HuOffer.cbBieZiKind, 4);

  Record opening(105);
  opening.U16(8, 0).U16(71, 1).Fill(54, 8, 0xFF).Fill(63, 8, 0xFF).U8(104, 6);
  const auto scene = ReadGameScene<WideBuild>(101, opening.data(), opening.size());
  const auto* s = scene.Get<fenrow::TSceneOpening<WideBuild>>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->cbBieZiKind, 6);
  // Nothing but the tail byte changes, so the new status can come from it alone.
  opening.U8(104, 3);  // the tail's own check
  EXPECT_EQ(ReadGameScene<WideBuild>(101, opening.data(), opening.size()).status, ReadStatus::OutOfRange);
  // The tail goes back to an accepted value, leaving byte 54 as the one under test.
  opening.U8(104, 0xFF);
  opening.U8(54, 22);  // kind 22 is a kind of this build
  EXPECT_TRUE(ReadGameScene<WideBuild>(101, opening.data(), opening.size()).Ok());

  Record trustee(3);
  trustee.U16(0, 1).U8(2, 1);
  EXPECT_TRUE(ReadGameMessage<WideBuild>(110, trustee.data(), trustee.size()).Ok());
  EXPECT_EQ(ReadGameMessage<WideBuild>(110, trustee.data(), 2).status, ReadStatus::WrongSize);
  // The same two bytes gave WrongSize above; here the message is not listed at all, and that is
  // reported ahead of the size.
  EXPECT_EQ(ReadGameMessage(110, trustee.data(), 2).status, ReadStatus::Unlisted);  // not a base message
}

}  // namespace wide
