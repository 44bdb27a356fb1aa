/*
 * Feeds hand-built byte records to ReadServerMessage and ReadScene and checks both the result code
 * and the decoded fields. A Record is made at an exact size, gets values written at fixed byte
 * offsets and goes to a reader with a message number or game status; on Ok the matching struct is
 * the active alternative of the output variant, and on refusal the variant stays as it was. The
 * offsets are spelled out as numbers, so a changed wire layout has to be changed here as well. The
 * tests share only the Read wrapper and can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testing/ReadExpectations.h"
#include "quenbry/protocol/Protocol.h"

namespace quenbry {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Wraps ReadServerMessage so that a test can pass a byte vector instead of a pointer and a size.
constexpr tctest::Reader<ReadServerMessage> Read;

// The smallest record of each message that is in range.
TEST(QuenbryProtocol, MessageSizesAreExact) {
  // Rows with a U8 call need it because an all-zero record would be refused for its content, which
  // would hide the size result. The card is in byte 0 for SC_TURN_CARD but in byte 2 for
  // SC_OUT_CARD.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_PLAY_START, Record(190)},       {SC_OPERATE_NOTIFY, Record(156)},
      {SC_OUT_CARD, Record(3).U8(2, 0x01)}, {SC_SEND_CARD, Record(159)},
      {SC_OPERATE_RESULT, Record(22)},    {SC_TRUSTEE, Record(5)},
      {SC_GAME_END, Record(269)},         {SC_TURN_CARD, Record(3).U8(0, 0x01)},
      {SC_TURNED_TO_STRIP, Record(3).U8(2, 0x01)}, {SC_OUT_TO_STRIP, Record(3)},
      {SC_OWN_TURN, Record(1)},           {SC_LAUGH_HU, Record(275)},
      {SC_GAME_START, Record(190)},       {SC_DECLARED_WEAVE, Record(22)},
      {SC_GAME_TYPE, Record(4)},          {SC_TYPE_CHOICE, Record(4)},
      {SC_BANKER, Record(2)},
  });
  ServerRecord out;
  // An ignored message has no size rule, and index 0 below shows that it leaves the variant at its
  // first alternative.
  for (std::size_t size : {0, 1, 500}) EXPECT_EQ(Read(SC_IGNORED, Bytes(size, 0xFF), out), ReadResult::Ignored);
  EXPECT_EQ(out.index(), 0u);
  for (std::uint16_t sub : {100, 105, 108, 116, 119, 122, 320})
    EXPECT_EQ(Read(sub, Bytes(3, 0), out), ReadResult::Unknown) << sub;
}

TEST(QuenbryProtocol, StartAndOfferFixturesDecode) {
  ServerRecord out;
  Record start(190);
  // ACT_HU in byte 15 turns on the check of the win layout at byte 66. The hand starts at byte 16,
  // so byte 37 is cbCardData[21].
  start.Put(1, 2, 8).U16(9, 2).U16(11, 9).U16(13, 2).U8(15, ACT_HU).U8(16, 0x01).U8(37, 0x28);
  // The layout is 8 groups of 12 cards, so offset 95 is 7 * 12 + 11, the last card of the last
  // group. The 0xEE in byte 189 must not cause a refusal.
  start.U8(66, 0x11).U8(66 + 95, 0x23).U8(180, HU_NEST).U8(181, 12).U8(189, 0xEE);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // This reference points into the variant, so it must not be used after the next read into out.
  const auto& gs = std::get<tagGameStart>(out);
  // The unary plus passes a promoted copy, so the macro's reference parameters do not bind to the
  // multi-byte field itself.
  EXPECT_EQ(+gs.lRate, 2);
  EXPECT_EQ(+gs.wBankerChair, 2);
  EXPECT_EQ(+gs.wCurrentChair, 2);
  EXPECT_EQ(gs.cbCardData[21], 0x28);
  EXPECT_EQ(gs.cbHuCards[0][0], 0x11);
  EXPECT_EQ(gs.cbHuCards[7][11], 0x23);
  EXPECT_EQ(gs.cbHuCount, HU_NEST);
  EXPECT_EQ(gs.cbHuScore, 12);

  // The play start reads only the chair to play and the game type.
  Record play(190);
  // Chair 0xFFFF at byte 9 would be refused as the banker of SC_GAME_START, so Ok here shows that
  // these bytes are skipped.
  play.U16(9, 0xFFFF).U16(11, GAME_TYPE_PENG_SHAO).U16(13, 1).U8(16, 0xFF);
  ASSERT_EQ(Read(SC_PLAY_START, play.bytes, out), ReadResult::Ok);
  // The variant still held tagGameStart from the read above, so this also shows that the old
  // alternative was replaced.
  ASSERT_TRUE(std::holds_alternative<tagPlayStart>(out));
  EXPECT_EQ(+std::get<tagPlayStart>(out).wGameType, GAME_TYPE_PENG_SHAO);

  Record notify(156);
  // The layout starts at byte 30 here, and 12 cards further on is the first card of group 1.
  notify.U8(0, 0x16).U8(1, ACT_HU | ACT_KUA_LOW).U8(30 + 12, 0x16).U8(144, 27).U8(145, 3);
  ASSERT_EQ(Read(SC_OPERATE_NOTIFY, notify.bytes, out), ReadResult::Ok);
  const auto& on = std::get<tagOperateNotify>(out);
  EXPECT_EQ(on.cbHuCards[1][0], 0x16);
  EXPECT_EQ(on.cbHuCount, 27);

  Record result(22);
  // cbExtraCard starts at byte 7, so the 0x23 in byte 8 is its second entry.
  result.U16(0, 1).U16(2, 2).U16(4, ACT_ZHAO).U8(6, 0x13).U8(7, 0x03).U8(8, 0x23).U8(9, 0x13).U8(15, 1).U8(21, 1);
  ASSERT_EQ(Read(SC_OPERATE_RESULT, result.bytes, out), ReadResult::Ok);
  const auto& r = std::get<tagOperateResult>(out);
  EXPECT_EQ(+r.wProvideChair, 2);
  EXPECT_EQ(+r.wOperateCode, ACT_ZHAO);
  EXPECT_EQ(r.cbExtraCard[1], 0x23);
  EXPECT_EQ(r.cbComplete, 1);
  EXPECT_EQ(r.cbNothingToPlay, 1);

  // A declared weave reads bytes 0-6 only.
  Record declared(22);
  declared.U16(0, 2).U16(2, 2).U16(4, ACT_NEST).U8(6, 0x04).U8(9, 0xFF).U8(20, 0xFF);
  ASSERT_EQ(Read(SC_DECLARED_WEAVE, declared.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagDeclaredWeave>(out).wOperateCode, ACT_NEST);
}

TEST(QuenbryProtocol, GameEndReadsWinnerAtByte115) {
  Record r(269);
  // The three scores are 8 bytes each from byte 5, which puts chair 2 at 5 + 2 * 8 = 21. The cast
  // stores -50 as its two's complement bits, and the signed field must give it back.
  r.U8(0, 0).U8(2, 4).U16(3, 0xFFFF).Put(5, 100, 8).Put(21, static_cast<std::uint64_t>(-50), 8).Put(29, 3, 8);
  r.U8(37, 21).U8(38, 20).U8(39, 24);
  // Each chair has 24 card bytes from byte 40, so chair 1 starts at 64 and chair 2 at 88.
  r.U8(40, 0x01).U8(40 + 24, 0x12).U8(40 + 48 + 23, 0x28);  // chair 2's last card is byte 111
  r.U8(112, 0xAA).U8(113, 0xBB).U8(114, 0xCC);              // the three unread bytes
  // A real winner makes the reader check the weaves below. The laugh chair of 0xFFFF is accepted
  // because the winner is not LAUGH_HU_CHAIR.
  r.U16(115, 1);
  r.U8(117, 0x05).U8(124, 0x28);
  // Weave kinds take two bytes each, so the eighth is at 125 + 7 * 2 = 139.
  r.U16(125, ACT_DOUBLE_DRAGON).U16(139, ACT_JU);
  r.U8(145, 0x15).U8(145 + 95, 0x28);
  r.U8(241, 9).U8(248, 3).U8(249, 0x21).U8(256, 1);
  r.U8(259, HU_SU_DA).U8(260, 40).U8(261, 2).U8(268, 7);

  ServerRecord out;
  ASSERT_EQ(ReadServerMessage(SC_GAME_END, r.bytes.data(), r.bytes.size(), out), ReadResult::Ok);
  const auto& end = std::get<tagGameEnd>(out);
  EXPECT_EQ(end.cbEndByte, 4);
  EXPECT_EQ(+end.lGameScore[0], 100);
  EXPECT_EQ(+end.lGameScore[2], -50);
  EXPECT_EQ(+end.lServiceFee, 3);
  EXPECT_EQ(end.cbCardCount[2], 24);
  EXPECT_EQ(end.cbCardData[1][0], 0x12);
  EXPECT_EQ(end.cbCardData[2][23], 0x28);
  EXPECT_EQ(+end.wWinChair, 1);
  EXPECT_EQ(end.cbCenterCard[0], 0x05);
  EXPECT_EQ(end.cbCenterCard[7], 0x28);
  EXPECT_EQ(+end.wWeaveKind[0], ACT_DOUBLE_DRAGON);
  EXPECT_EQ(+end.wWeaveKind[7], ACT_JU);
  EXPECT_EQ(end.cbWeaveCards[0][0], 0x15);
  EXPECT_EQ(end.cbWeaveCards[7][11], 0x28);
  EXPECT_EQ(end.cbWeaveCardCount[0], 9);
  EXPECT_EQ(end.cbConcealFlags[0], 0x21);
  EXPECT_EQ(end.cbHuCount, HU_SU_DA);
  EXPECT_EQ(end.cbHuScore, 40);
  EXPECT_EQ(end.cbGunCount[0], 2);
  EXPECT_EQ(end.cbGunCount[7], 7);
}

TEST(QuenbryProtocol, OutOfRangeContentsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Record record; };
  // Each record has the right size and one bad value, so BadContent can only come from that value.
  // Some rows set a second field to switch the check on, such as ACT_HU for a layout card or a
  // winner for a weave. The bad cards go past 0x28, the highest card used above, in one digit or
  // both: 0x09 in the low one, 0x30 in the high one. Card bytes are checked even beyond the
  // chair's count: byte 70 is chair 1's slot 6 while its count is 0.
  const Case cases[] = {
      {"played card 0x09", SC_OUT_CARD, Record(3).U8(2, 0x09)},
      {"played by chair 3", SC_OUT_CARD, Record(3).U16(0, 3).U8(2, 0x01)},
      {"deal card 0x30", SC_GAME_START, Record(190).U8(30, 0x30)},
      {"start banker 0xFFFF", SC_GAME_START, Record(190).U16(9, 0xFFFF)},
      {"win layout card 0x1F", SC_GAME_START, Record(190).U8(15, ACT_HU).U8(100, 0x1F)},
      {"play start type 5", SC_PLAY_START, Record(190).U16(11, 5)},
      {"offered card 0x29", SC_OPERATE_NOTIFY, Record(156).U8(0, 0x29)},
      {"offered win card 0xFF", SC_OPERATE_NOTIFY, Record(156).U8(1, ACT_HU).U8(125, 0xFF)},
      {"send card chair 0xFFFF", SC_SEND_CARD, Record(159).U16(4, 0xFFFF)},
      {"operate provider 4", SC_OPERATE_RESULT, Record(22).U16(2, 4)},
      {"operate weave card 0x40", SC_OPERATE_RESULT, Record(22).U8(14, 0x40)},
      {"declared chair 3", SC_DECLARED_WEAVE, Record(22).U16(0, 3)},
      {"trustee chair 9", SC_TRUSTEE, Record(5).U16(3, 9)},
      {"end count 25", SC_GAME_END, Record(269).U16(115, 0xFFFF).U8(39, 25)},
      {"end card 0x0C", SC_GAME_END, Record(269).U16(115, 0xFFFF).U8(70, 0x0C)},
      {"end winner 4", SC_GAME_END, Record(269).U16(115, 4)},
      {"end laugh chair none", SC_GAME_END, Record(269).U16(115, LAUGH_HU_CHAIR).U16(3, 0xFFFF)},
      {"end weave count 13", SC_GAME_END, Record(269).U16(115, 0).U8(243, 13)},
      {"end weave card 0x99", SC_GAME_END, Record(269).U16(115, 0).U8(200, 0x99)},
      {"turned card 0", SC_TURN_CARD, Record(3)},
      {"strip chair 3", SC_TURNED_TO_STRIP, Record(3).U16(0, 3).U8(2, 0x01)},
      {"laugh chair 0xFFFF", SC_LAUGH_HU, Record(275).U16(3, 0xFFFF)},
      {"game type 5", SC_GAME_TYPE, Record(4).U16(0, 5)},
      {"type choice chair 3", SC_TYPE_CHOICE, Record(4).U16(0, 3)},
      {"banker 3", SC_BANKER, Record(2).U16(0, 3)},
  };
  for (const auto& c : cases) {
    // A fresh variant for each case makes index 0 proof that the refused record wrote nothing.
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  // Layouts are checked only when a win is offered or someone won.
  ServerRecord out;
  EXPECT_EQ(Read(SC_OPERATE_NOTIFY, Record(156).U8(1, ACT_KUA).U8(125, 0xFF).bytes, out), ReadResult::Ok);
  EXPECT_EQ(Read(SC_GAME_END, Record(269).U16(115, 0xFFFF).U8(200, 0x99).bytes, out), ReadResult::Ok);
  // A laugh win needs a real chair in byte 3; the table above refuses 0xFFFF there.
  EXPECT_EQ(Read(SC_GAME_END, Record(269).U16(115, LAUGH_HU_CHAIR).U16(3, 2).bytes, out), ReadResult::Ok);
  // No banker is allowed in this message, unlike in SC_GAME_START.
  EXPECT_EQ(Read(SC_BANKER, Record(2).U16(0, 0xFFFF).bytes, out), ReadResult::Ok);
}

TEST(QuenbryProtocol, Scenes) {
  SceneRecord out;
  // These sizes lie one below and one above the exact 15 bytes. The temporary vector lives until
  // the end of the full expression, so its data pointer stays valid during the call.
  for (std::size_t size : {14, 16}) EXPECT_EQ(ReadScene(GS_FREE, Bytes(size, 0).data(), size, out), ReadResult::BadSize);
  for (std::size_t size : {874, 876})
    EXPECT_EQ(ReadScene(GS_PLAYING, Bytes(size, 0).data(), size, out), ReadResult::BadSize);
  // The size fits GS_PLAYING, so only the status can lead to Unknown.
  EXPECT_EQ(ReadScene(101, Bytes(875, 0).data(), 875, out), ReadResult::Unknown);

  Record free(15);
  free.Put(0, 8, 8).U16(8, 0xFFFF).U8(14, 1);
  ASSERT_EQ(ReadScene(GS_FREE, free.bytes.data(), 15, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagSceneFree>(out).wBankerChair, INVALID_CHAIR);
  EXPECT_EQ(std::get<tagSceneFree>(out).cbTrustee[2], 1);

  Record play(875);
  play.U16(8, 0).U16(10, 0xFFFF).U16(13, 2).U8(15, 0x18).U8(16, 40);
  play.U8(17 + 23, 4).U8(41 + 1, 22).U8(44 + 2, 1).U8(47 + 2, 10);
  // Chair blocks are 10 weaves of 20 bytes, which gives 50 + 400 + 180 = 630. Within a weave the
  // count is at 6, the 12 cards at 7 to 18 and the conceal flags at 19.
  const std::size_t lastWeave = 50 + 2 * 200 + 9 * 20;  // chair 2, slot 9
  play.U16(lastWeave, ACT_NEST).U8(lastWeave + 2, 0x04).U8(lastWeave + 6, 12).U8(lastWeave + 18, 0x24);
  play.U8(lastWeave + 19, CONCEAL_DECLARED);
  // Each chair has 22 played cards from byte 653, so 653 + 21 is chair 0's last one.
  play.U8(650, 22).U8(653 + 21, 0x11).U8(719, 0x11).U8(720, ACT_CHI).U16(721, GAME_TYPE_RED);
  play.U8(865, HU_LONG_GONG_BEI).U8(866, 9);
  ASSERT_EQ(ReadScene(GS_PLAYING, play.bytes.data(), 875, out), ReadResult::Ok);
  const auto& p = std::get<tagScenePlay>(out);
  EXPECT_EQ(+p.wCurrentChair, INVALID_CHAIR);
  EXPECT_EQ(+p.wOutCardChair, 2);
  EXPECT_EQ(p.cbCardIndex[23], 4);
  EXPECT_EQ(p.cbTrustee[2], 1);
  EXPECT_EQ(p.cbWeaveCount[2], 10);
  EXPECT_EQ(+p.WeaveItem[2][9].wWeaveKind, ACT_NEST);
  EXPECT_EQ(p.WeaveItem[2][9].cbCardData[11], 0x24);
  EXPECT_EQ(p.WeaveItem[2][9].cbConcealFlags, CONCEAL_DECLARED);
  EXPECT_EQ(p.cbPlayedCard[0][21], 0x11);
  EXPECT_EQ(+p.wGameType, GAME_TYPE_RED);
  EXPECT_EQ(p.cbHuCount, HU_LONG_GONG_BEI);

  struct Bad { const char* name; std::size_t offset; std::uint8_t value; };
  // Most counts here are one past the largest value accepted above: 4 in the histogram, 22 in a
  // hand, 10 weaves and 12 cards in a weave.
  for (auto b : {Bad{"histogram 5", 20, 5}, Bad{"hand count 23", 41, 23}, Bad{"weave count 11", 47, 11},
                 Bad{"weave card count 13", lastWeave + 6, 13}, Bad{"weave card 0x2A", lastWeave + 7, 0x2A},
                 Bad{"played count 23", 651, 23}, Bad{"played card 0x3F", 700, 0x3F}, Bad{"banker 3", 8, 3},
                 Bad{"game type 9", 721, 9}}) {
    // Changing one byte in a copy of the accepted record ties the refusal to that byte.
    Record bad = play;
    bad.U8(b.offset, b.value);
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, bad.bytes.data(), 875, untouched), ReadResult::BadContent) << b.name;
    EXPECT_EQ(untouched.index(), 0u);
  }
}

}  // namespace
}  // namespace quenbry
