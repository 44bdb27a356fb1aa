/*
 * Checks the byte layout and the range checks of what the server sends, and the bytes of the
 * requests sent back. A Record is a zeroed buffer whose fields are written by offset; Read and
 * Scene turn it into one alternative of a variant and report how that went. Decoding tests put
 * distinct values at the far ends of arrays, so a shifted field shows up. Refusal tests start from
 * a record that is in range and spoil it, expecting BadContent and an untouched result. The
 * offsets written here are the layout itself, so a changed message needs them changed too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/testing/ReadExpectations.h"
#include "pallowe/protocol/Protocol.h"

namespace pallowe {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// These are objects, not functions: they take a whole byte vector, where the readers beneath take
// a pointer and a length.
constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// A plain card, a marked copy and the highest card of the layout, so the decoding tests cover both
// ends of the card range.
constexpr std::uint8_t kOne = 0x01, kFlowerThree = 0x13, kCharTwelve = 0x2C;

// A playing scene with nothing in it: no discard shown, guangsheng list free.
Record PlayScene() {
  // Zeros alone would not do: chair 0 as the last discarder would need a valid card beside it. The
  // six guangsheng places are checked even while their count is 0, so they start at INVALID_KIND.
  Record r(441);
  r.U16(14, INVALID_CHAIR).Fill(343, 6, INVALID_KIND);
  return r;
}

// One record of each kind that is in range, at the size the server sends.
TEST(PalloweProtocol, SizesAreExact) {
  // Nineteen dealt cards must be valid, while the twentieth may stay 0. A discard needs its card,
  // but a draw with card 0 and an offer with no action are in range as they stand.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_GAME_START, Record(49).Fill(13, 19, kOne)},
      {SC_DISCARD, Record(3).U8(2, kCharTwelve)},
      {SC_DRAW, Record(21)},
      {SC_OFFER, Record(21)},
      {SC_ACTION_RESULT, Record(11)},
      {SC_WINNING_HAND, Record(68)},
      {SC_HAND_END, Record(60)},
      {SC_HAND_END_NO_WINNER, Record(60)},
  });
  // The free scene is filled with 0xEE, a value that would fail as a card or a chair.
  tctest::ExpectSizeRules<SceneRecord>(Scene, {{GS_FREE, Record(16).Fill(0, 16, 0xEE)}, {GS_PLAYING, PlayScene()}});
}

TEST(PalloweProtocol, NoticesAreAcceptedAndOthersRefused) {
  ServerRecord out;
  // Notices are told by their number alone, so neither an empty body nor 500 bytes of 0xFF changes
  // the answer.
  for (std::size_t size : {0, 1, 500}) {
    const Bytes any(size, 0xFF);
    EXPECT_EQ(ReadServerMessage(SC_IGNORED_FIRST, any.data(), any.size(), out), ReadResult::Ignored);
    EXPECT_EQ(ReadServerMessage(SC_IGNORED_SECOND, any.data(), any.size(), out), ReadResult::Ignored);
  }
  EXPECT_EQ(ReadServerMessage(SC_IGNORED_FIRST, nullptr, 0, out), ReadResult::Ignored);
  for (std::uint16_t sub : {0, 1, 99, 110, 0xFFFF}) EXPECT_EQ(Read(sub, Bytes(3, 0), out), ReadResult::Unknown);
  // The variant still holds its first alternative: neither an ignored nor an unknown message
  // stores anything.
  EXPECT_EQ(out.index(), 0u);
  SceneRecord scene;
  for (std::uint8_t status : {1, 100, 102}) EXPECT_EQ(Scene(status, Bytes(16, 0), scene), ReadResult::Unknown);
}

TEST(PalloweProtocol, PlayingSceneDecodes) {
  Record r = PlayScene();
  // Put takes offset, value and width in bytes. A negative multiplier shows that all eight bytes
  // are read with their sign.
  r.Put(0, static_cast<std::uint64_t>(-8), 8).U16(8, 3).U16(10, 2).U8(12, kFlowerThree).U8(13, ACTION_PENG);
  // Chair 3's discards are full: 34 cards from 21 + 3 * 34 = 123, the last at 156, right before
  // the player's own count at 157. All 34 need a valid card because the count covers them.
  r.U16(14, 1).U8(16, kCharTwelve).U8(17 + 3, 34).Fill(21 + 3 * 34, 34, kOne).U8(21 + 3 * 34 + 33, kCharTwelve);
  r.U8(157, 2).U8(158, kFlowerThree).U8(159, 0x0A).U8(194 + 3, 19).U8(198 + 1, 6);
  // Weaves take five bytes each, six to a chair. Chair 1's sixth is number 11, so it starts at 202
  // + 11 * 5 = 257.
  const std::size_t weave = 202 + (1 * 6 + 5) * 5;  // chair 1's sixth
  // A count of six makes every weave of the chair subject to the card check, so the five before
  // the last need a card too.
  for (int k = 0; k < 6; ++k) r.U8(202 + (6 + k) * 5 + 1, kOne);
  r.U8(weave, ACTION_ZHAO).U8(weave + 1, kCharTwelve).U8(weave + 2, 1).U16(weave + 3, 2);
  // The filler in 350 to 355 is accepted as it is, so those bytes have no range to keep.
  r.U8(322 + 3 * 5 + 4, 2).U8(342, 1).U8(343, 21).U8(349, 9).Fill(350, 6, 0xEE).U8(356, 30).U8(357, 1);
  // The win is offered through the next offer at 360. With the flags at 376 left 0 the analysis is
  // read, so its kinds must be in range.
  r.U16(358, 0).U8(360, ACTION_HU).U8(361, 21).U8(367, ACTION_CHI).U8(373, 4).U8(374, 5).U8(375, 27).U8(376, 0);
  // Two runs of four eight-byte values close the record: 377 + 3 * 8 = 401 is the last of the
  // first run, and 409 starts the second.
  r.Put(377 + 24, 500, 8).Put(409, static_cast<std::uint64_t>(-1), 8);
  SceneRecord out;
  ASSERT_EQ(Scene(GS_PLAYING, r.bytes, out), ReadResult::Ok);
  const auto& s = std::get<tagStatusPlay>(out);
  // The unary plus hands the macro a temporary value, so no reference is bound to the wide field
  // inside the record.
  EXPECT_EQ(+s.lMultiplier, -8);
  EXPECT_EQ(+s.wBankerUser, 3);
  EXPECT_EQ(+s.wCurrentUser, 2);
  EXPECT_EQ(s.cbOfferCard, kFlowerThree);
  EXPECT_EQ(s.cbOfferActions, ACTION_PENG);
  EXPECT_EQ(+s.wLastDiscardUser, 1);
  EXPECT_EQ(s.cbLastDiscardCard, kCharTwelve);
  EXPECT_EQ(s.cbDiscardCount[3], 34);
  EXPECT_EQ(s.cbDiscardCard[3][33], kCharTwelve);
  EXPECT_EQ(s.cbMyCardCount, 2);
  EXPECT_EQ(s.cbMyCards[1], 0x0A);
  EXPECT_EQ(s.cbCardCount[3], 19);
  EXPECT_EQ(s.cbWeaveCount[1], 6);
  EXPECT_EQ(s.WeaveArray[1][5].cbAction, ACTION_ZHAO);
  EXPECT_EQ(s.WeaveArray[1][5].cbCard, kCharTwelve);
  EXPECT_EQ(s.WeaveArray[1][5].cbState, 1);
  EXPECT_EQ(+s.WeaveArray[1][5].wProvider, 2);
  EXPECT_EQ(s.cbShownFlower[3][4], 2);
  EXPECT_EQ(s.cbGuangshengCount, 1);
  EXPECT_EQ(s.cbGuangshengKind[0], 21);
  EXPECT_EQ(s.cbStockCount, 30);
  EXPECT_EQ(s.cbPlayPhase, 1);
  EXPECT_EQ(s.cbNextOffer, ACTION_HU);
  EXPECT_EQ(s.HuOffer.cbKind[0], 21);
  EXPECT_EQ(s.HuOffer.cbAction[0], ACTION_CHI);
  EXPECT_EQ(s.HuOffer.cbPairKind[1], 5);
  EXPECT_EQ(s.HuOffer.cbValue, 27);
  EXPECT_EQ(+s.lFirstValue[3], 500);
  EXPECT_EQ(+s.lSecondValue[0], -1);
}

TEST(PalloweProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(49);
  // The banker is dealt twenty cards, 13 to 32, and the analysis follows at once: six kinds from
  // 33, six actions from 39, the pair at 45 and 46, then value and flags.
  start.Put(0, 2, 8).U16(8, 3).U8(10, ACTION_HU | ACTION_GUANGSHENG).U16(11, 3).Fill(13, 20, kFlowerThree);
  start.U8(33 + 5, 20).U8(39 + 5, ACTION_PENG).U8(45, 0).U8(46, 21).U8(47, 33).U8(48, 0x01);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  const auto& gs = std::get<CMD_S_GameStart>(out);
  EXPECT_EQ(+gs.lMultiplier, 2);
  EXPECT_EQ(+gs.wFirstUser, 3);
  EXPECT_EQ(gs.cbFirstOffer, ACTION_HU | ACTION_GUANGSHENG);
  EXPECT_EQ(+gs.wBankerUser, 3);
  EXPECT_EQ(gs.cbCardData[19], kFlowerThree);
  EXPECT_EQ(gs.HuOffer.cbKind[5], 20);
  EXPECT_EQ(gs.HuOffer.cbAction[5], ACTION_PENG);
  EXPECT_EQ(gs.HuOffer.cbPairKind[1], 21);
  EXPECT_EQ(gs.HuOffer.cbValue, 33);
  EXPECT_EQ(gs.HuOffer.cbFlags, 0x01);

  Record draw(21);
  // The analysis here starts at 5. No win is among the actions, yet its bytes are still handed on:
  // a kind of 7 and a value of 44 come out.
  draw.U8(0, kCharTwelve).U8(1, ACTION_HUA_HAND).U16(2, 2).U8(4, 1).U8(5, 7).U8(19, 44).U8(20, HU_FLAG_SHOW_HAND);
  ASSERT_EQ(Read(SC_DRAW, draw.bytes, out), ReadResult::Ok);
  const auto& d = std::get<CMD_S_Draw>(out);
  EXPECT_EQ(d.cbCard, kCharTwelve);
  EXPECT_EQ(+d.wDrawUser, 2);
  EXPECT_EQ(d.cbHold, 1);
  EXPECT_EQ(d.HuOffer.cbKind[0], 7);
  EXPECT_EQ(d.HuOffer.cbValue, 44);
  EXPECT_EQ(d.HuOffer.cbFlags, HU_FLAG_SHOW_HAND);

  Record offer(21);
  // The first two bytes hold no valid chair and the offer is still accepted, so nothing may rely
  // on them being checked.
  offer.U16(0, 0xBEEF).U8(2, ACTION_PENG | ACTION_CHI).U8(3, kFlowerThree).U8(4, 1);
  ASSERT_EQ(Read(SC_OFFER, offer.bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_Offer>(out).cbCard, kFlowerThree);
  EXPECT_EQ(std::get<CMD_S_Offer>(out).cbHold, 1);

  Record result(11);
  // INVALID_CHAIR is a proper value for the next player, whereas 5 is refused below.
  result.U16(0, 1).U16(2, 3).U8(4, ACTION_HUA).U8(5, kFlowerThree).U8(6, 2).U8(7, 1).U16(8, INVALID_CHAIR).U8(10, 0x30);
  ASSERT_EQ(Read(SC_ACTION_RESULT, result.bytes, out), ReadResult::Ok);
  const auto& a = std::get<CMD_S_ActionResult>(out);
  EXPECT_EQ(+a.wActionUser, 1);
  EXPECT_EQ(+a.wProvideUser, 3);
  EXPECT_EQ(a.cbAction, ACTION_HUA);
  EXPECT_EQ(a.cbFlowerUsed, 2);
  EXPECT_EQ(a.cbUpgrade, 1);
  EXPECT_EQ(+a.wNextUser, INVALID_CHAIR);
  EXPECT_EQ(a.cbNextOffer, 0x30);

  Record win(68);
  // The marks come as two runs of five, the shown ones from 21 and the hand's from 26. The shown
  // hand fills 32 to 67.
  win.U16(0, 2).U8(2, 0).Put(3, 0x01020304, 4).U8(7, 9).U8(13, ACTION_HUA_HAND).U8(19, 1).U8(20, 2);
  win.U8(21 + 4, 2).U8(26, 1).U8(31, 0xEE).U8(32, 0xEE);
  ASSERT_EQ(Read(SC_WINNING_HAND, win.bytes, out), ReadResult::Ok);
  const auto& w = std::get<CMD_S_WinningHand>(out);
  EXPECT_EQ(+w.wWinUser, 2);
  EXPECT_EQ(+w.dwValue, 0x01020304u);
  EXPECT_EQ(w.cbKind[0], 9);
  EXPECT_EQ(w.cbAction[0], ACTION_HUA_HAND);
  EXPECT_EQ(w.cbPairKind[1], 2);
  EXPECT_EQ(w.cbShownFlower[4], 2);
  EXPECT_EQ(w.cbHandFlower[0], 1);
  // The shown hand is read only with its flag; then it must hold cards.
  EXPECT_EQ(Read(SC_WINNING_HAND, Record(win).U8(2, HU_FLAG_SHOW_HAND).bytes, out), ReadResult::BadContent);
  // Only the first and the last of the 36 places are set, so empty places between cards are
  // allowed. The 0xEE left at 31 does no harm.
  ASSERT_EQ(Read(SC_WINNING_HAND, Record(win).U8(2, HU_FLAG_SHOW_HAND).U8(32, kOne).U8(67, kCharTwelve).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_WinningHand>(out).cbShownHand[35], kCharTwelve);

  Record end(60);
  // Four end kinds of four bytes start at 2 and four scores of eight bytes at 18, so chair 3's
  // kind is at 14 and chair 1's score at 26.
  end.U8(0, 1).U8(1, kFlowerThree).Put(2 + 12, 5, 4).Put(18 + 8, static_cast<std::uint64_t>(-90), 8).U8(50, 1);
  end.Put(51, 2, 4).U8(59, 0xEE);
  ASSERT_EQ(Read(SC_HAND_END_NO_WINNER, end.bytes, out), ReadResult::Ok);
  const auto& e = std::get<CMD_S_HandEndNoWinner>(out);
  EXPECT_EQ(e.cbSelfDraw, 1);
  EXPECT_EQ(e.cbWinCard, kFlowerThree);
  EXPECT_EQ(+e.dwEndKind[3], 5u);
  EXPECT_EQ(+e.lGameScore[1], -90);
  EXPECT_EQ(e.cbDrawGame, 1);
  EXPECT_EQ(+e.dwDisplayMode, 2u);
  // Both endings share one layout, and the message number alone picks the type. The same bytes
  // therefore have to decode again as the other one.
  ASSERT_EQ(Read(SC_HAND_END, end.bytes, out), ReadResult::Ok);
  EXPECT_TRUE(std::holds_alternative<CMD_S_HandEnd>(out));
}

TEST(PalloweProtocol, OutOfRangeFieldsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Bytes bytes; };
  // Each entry spoils an otherwise acceptable record. The win cases also set ACTION_HU, and the
  // group cases an action beside the kind, so that the bad value is one the reader looks at.
  const Case messages[] = {
      {"first chair 4", SC_GAME_START, Record(49).Fill(13, 19, kOne).U16(8, 4).bytes},
      {"banker none", SC_GAME_START, Record(49).Fill(13, 19, kOne).U16(11, INVALID_CHAIR).bytes},
      {"dealt card 0x12", SC_GAME_START, Record(49).Fill(13, 19, kOne).U8(20, 0x12).bytes},
      {"hu pair kind 22", SC_GAME_START, Record(49).Fill(13, 19, kOne).U8(10, ACTION_HU).U8(45, 22).bytes},
      {"hu group kind 0xFF", SC_GAME_START,
       Record(49).Fill(13, 19, kOne).U8(10, ACTION_HU).U8(33, 0xFF).U8(39, ACTION_PENG).bytes},
      {"discard card 0", SC_DISCARD, Record(3).bytes},
      {"discard chair 4", SC_DISCARD, Record(3).U16(0, 4).U8(2, kOne).bytes},
      {"drawn card 0x31", SC_DRAW, Record(21).U8(0, 0x31).bytes},
      {"drawer none", SC_DRAW, Record(21).U16(2, INVALID_CHAIR).bytes},
      {"draw hu kind 30", SC_DRAW, Record(21).U8(1, ACTION_HU).U8(17, 30).bytes},
      {"claim without card", SC_OFFER, Record(21).U8(2, ACTION_PENG).bytes},
      {"offer hu pair 23", SC_OFFER, Record(21).U8(2, ACTION_HU).U8(18, 23).bytes},
      {"actor 4", SC_ACTION_RESULT, Record(11).U16(0, 4).bytes},
      {"action without card", SC_ACTION_RESULT, Record(11).U8(4, ACTION_CHI).bytes},
      {"three flower cards", SC_ACTION_RESULT, Record(11).U8(4, ACTION_HUA).U8(5, kOne).U8(6, 3).bytes},
      {"next chair 5", SC_ACTION_RESULT, Record(11).U16(8, 5).bytes},
      {"winner none", SC_WINNING_HAND, Record(68).U16(0, INVALID_CHAIR).bytes},
      {"hand flower 3", SC_WINNING_HAND, Record(68).U8(30, 3).bytes},
      {"winning kind 22", SC_WINNING_HAND, Record(68).U8(7, 22).U8(13, ACTION_PENG).bytes},
      {"end card 0x0B", SC_HAND_END, Record(60).U8(1, 0x0B).bytes},
  };
  for (const auto& c : messages) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  // Counts are tried one above their limit: 34 discards, 36 cards, six weaves, six guangsheng
  // kinds and a stock of 33. For the player's own 37 all 36 places hold a valid card, which leaves
  // the count as the only cause.
  const std::pair<const char*, Bytes> scenes[] = {
      {"banker none", PlayScene().U16(8, INVALID_CHAIR).bytes},
      {"current chair 4", PlayScene().U16(10, 4).bytes},
      {"last discard without card", PlayScene().U16(14, 0).bytes},
      {"discard count 35", PlayScene().U8(17, 35).bytes},
      {"discard card 0", PlayScene().U8(18, 1).bytes},
      {"my count 37", PlayScene().U8(157, 37).Fill(158, 36, kOne).bytes},
      {"my card 0x1A", PlayScene().U8(157, 1).U8(158, 0x1A).bytes},
      {"card count 37", PlayScene().U8(195, 37).bytes},
      {"weave count 7", PlayScene().U8(198, 7).bytes},
      {"weave card 0", PlayScene().U8(198, 1).bytes},
      {"shown flower 3", PlayScene().U8(322 + 7, 3).bytes},
      {"guangsheng count 7", PlayScene().U8(342, 7).bytes},
      {"guangsheng kind 22", PlayScene().U8(345, 22).bytes},
      {"stock 34", PlayScene().U8(356, 34).bytes},
      {"next chair 4", PlayScene().U16(358, 4).bytes},
      {"offered hu pair 0xFF", PlayScene().U8(13, ACTION_HU).U8(373, 0xFF).bytes},
  };
  for (const auto& [name, bytes] : scenes) {
    SceneRecord out;
    EXPECT_EQ(Scene(GS_PLAYING, bytes, out), ReadResult::BadContent) << name;
    EXPECT_EQ(out.index(), 0u) << name;
  }
  // The analysis is not read when no win is offered, or the hand is shown instead.
  SceneRecord out;
  // The same 0xFF pair is refused above once offset 13 offers a win. In the second record a win is
  // offered, but the flag says the hand is shown.
  EXPECT_EQ(Scene(GS_PLAYING, PlayScene().U8(373, 0xFF).bytes, out), ReadResult::Ok);
  EXPECT_EQ(Scene(GS_PLAYING, PlayScene().U8(360, ACTION_HU).U8(373, 0xFF).U8(376, HU_FLAG_SHOW_HAND).bytes, out),
            ReadResult::Ok);
}

TEST(PalloweProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(MakeFreeSceneRequest(), (Request{CS_FREE_SCENE, {3}}));
  // The marked copy is sent as it is, not reduced to its plain card. 0x12 is refused because a 2
  // has no marked copy.
  EXPECT_EQ(*MakeOutCard(kFlowerThree), (Request{CS_OUT_CARD, {0x13}}));
  EXPECT_FALSE(MakeOutCard(0));
  EXPECT_FALSE(MakeOutCard(0x12));
  // No action and ACTION_HU go without a card, while a peng needs one. Two actions joined in one
  // value make no request, since an answer names a single choice.
  EXPECT_EQ(*MakeOperate(0, 0), (Request{CS_OPERATE, {0, 0}}));
  EXPECT_EQ(*MakeOperate(ACTION_HU, 0), (Request{CS_OPERATE, {0x80, 0}}));
  EXPECT_EQ(*MakeOperate(ACTION_CHI, kCharTwelve), (Request{CS_OPERATE, {0x40, 0x2C}}));
  EXPECT_EQ(*MakeOperate(ACTION_GUANGSHENG, kOne), (Request{CS_OPERATE, {0x10, 0x01}}));
  EXPECT_FALSE(MakeOperate(ACTION_PENG, 0));
  EXPECT_FALSE(MakeOperate(ACTION_PENG | ACTION_ZHAO, kOne));
}

}  // namespace
}  // namespace pallowe
