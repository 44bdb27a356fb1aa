/*
 * Checks the wire format of the protocol through hand-built byte records. Server messages and
 * table scenes are read from raw bytes into one variant per direction, and the tests look at the
 * result code, the decoded fields and whether a refused read left the variant alone. A wrong
 * length gives BadSize, a right length with a field out of range gives BadContent, and an unlisted
 * id gives Unknown. The last test goes the other way and compares built requests byte by byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ardlow/protocol/Protocol.h"
#include "common/testing/ReadExpectations.h"

namespace ardlow {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Read and Scene let a test pass a byte vector where the wrapped functions take a pointer and a
// size.
constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// One record of each kind that is in range, at the size the server sends.
TEST(ArdlowProtocol, SizesAreExact) {
  // Fields stay zero unless zero is out of range for them: a call score needs at least 1, and back
  // cards and played cards need a real card. SC_GAME_START passes all zero, so a dealt card of 0
  // is accepted there. SC_OUT_CARD has no fixed size; 6 is its 5-byte head plus one card.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_TRUSTEE, Record(3)},
      {SC_GAME_START, Record(73)},
      {SC_CALL_SCORE, Record(6).U8(4, 1)},
      {SC_BANKER_INFO, Record(8).Fill(5, 3, 0x01)},
      {SC_OUT_CARD, Record(6).U8(0, 1).U8(5, 0x4F)},
      {SC_PASS_CARD, Record(5)},
      {SC_GAME_END, Record(89)},
      {SC_DOUBLE_START, Record(7).Fill(1, 3, 0x3D)},
      {SC_DOUBLE_RESULT, Record(4)},
      {SC_FACAI_VOICE, Record(2)},
  });
  tctest::ExpectSizeRules<SceneRecord>(Scene, {
      {GS_FREE, Record(56)},
      {GS_CALL, Record(125)},
      {GS_DOUBLE, Record(84).Fill(11, 3, 0x21)},
      {GS_PLAYING, Record(158).Fill(17, 3, 0x21)},
  });
  // The wrapper takes a vector, so the function is called directly to hand it a null pointer with
  // the correct size 3.
  ServerRecord out;
  EXPECT_EQ(ReadServerMessage(SC_TRUSTEE, nullptr, 3, out), ReadResult::BadSize);
}

TEST(ArdlowProtocol, UnknownSubCommandsAndStatusesAreRefused) {
  ServerRecord out;
  for (std::uint16_t sub : {0, 3, 5, 99, 108, 119, 121, 0xFFFF})
    EXPECT_EQ(Read(sub, Bytes(5, 0), out), ReadResult::Unknown) << sub;
  SceneRecord scene;
  for (std::uint8_t status : {1, 99, 103, 255}) EXPECT_EQ(Scene(status, Bytes(56, 0), scene), ReadResult::Unknown);
  // Index 0 is the state of a default-constructed variant. The same object went through each
  // refusal in the loop, so one check afterwards covers them all.
  EXPECT_EQ(out.index(), 0u);
  EXPECT_EQ(scene.index(), 0u);
}

TEST(ArdlowProtocol, OutCardIsHeadPlusItsCount) {
  // Three cards need exactly 8 bytes.
  Record three(8);
  // The count is at 0, the next chair at 1, the playing chair at 3 and the cards start at 5, so 5
  // + 3 gives the 8 bytes.
  three.U8(0, 3).U16(1, 2).U16(3, 1).U8(5, 0x03).U8(6, 0x13).U8(7, 0x23);
  ServerRecord out;
  ASSERT_EQ(Read(SC_OUT_CARD, three.bytes, out), ReadResult::Ok);
  const auto& m = std::get<CMD_S_OutCard>(out);
  EXPECT_EQ(m.head.cbCardCount, 3);
  // EXPECT_EQ takes its arguments by reference. The unary plus passes a promoted copy instead of
  // binding to a multi-byte field that sits at odd offset 1 in the message.
  EXPECT_EQ(+m.head.wNextChair, 2);
  EXPECT_EQ(+m.head.wOutCardChair, 1);
  EXPECT_EQ(m.cbCardData[0], 0x03);
  EXPECT_EQ(m.cbCardData[2], 0x23);
  // Slots beyond the count must read as 0.
  EXPECT_EQ(m.cbCardData[3], 0);

  // Nine bytes carry one card more than the count of 3 admits, and the four-byte message below
  // ends inside the head. Both are faults of size, whatever the bytes hold.
  Bytes nine = three.bytes;
  nine.push_back(0x33);
  ServerRecord untouched;
  EXPECT_EQ(Read(SC_OUT_CARD, nine, untouched), ReadResult::BadSize);
  EXPECT_EQ(Read(SC_OUT_CARD, Bytes(three.bytes.begin(), three.bytes.begin() + 4), untouched),
            ReadResult::BadSize);
  // 21 cards in a message that holds them is a count out of range.
  Record many(5 + 21);
  many.U8(0, 21).Fill(5, 21, 0x01);
  EXPECT_EQ(Read(SC_OUT_CARD, many.bytes, untouched), ReadResult::BadContent);
  // Twenty cards are the most a hand holds.
  Record twenty(5 + 20);
  twenty.U8(0, 20).Fill(5, 20, 0x01);
  EXPECT_EQ(Read(SC_OUT_CARD, twenty.bytes, out), ReadResult::Ok);
  EXPECT_EQ(untouched.index(), 0u);
}

TEST(ArdlowProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(73);
  // Each chair has 20 bytes of cards from offset 2, so card 16 of chair 2 is at 2 + 40 + 16 = 58.
  // The hands end at 61, which puts the 0xAA at 62 outside the card check. The base score fills
  // the last 8 bytes, 65 to 72.
  start.U16(0, 2).U8(2, 0x4E).U8(2 + 20, 0x11).U8(2 + 40 + 16, 0x3D).U8(62, 0xAA).Put(65, 250, 8);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  // This reference points into out, so its checks must come before the next successful Read
  // replaces the record.
  const auto& gs = std::get<CMD_S_GameStart>(out);
  EXPECT_EQ(+gs.wFirstCaller, 2);
  EXPECT_EQ(gs.cbCardData[0][0], 0x4E);
  EXPECT_EQ(gs.cbCardData[1][0], 0x11);
  EXPECT_EQ(gs.cbCardData[2][16], 0x3D);
  EXPECT_EQ(+gs.lBaseScore, 250);

  Record banker(8);
  banker.U16(0, 1).U8(2, 3).U16(3, 2).U8(5, 0x01).U8(6, 0x4F).U8(7, 0x2C);
  ASSERT_EQ(Read(SC_BANKER_INFO, banker.bytes, out), ReadResult::Ok);
  const auto& bi = std::get<CMD_S_BankerInfo>(out);
  EXPECT_EQ(+bi.wBankerChair, 1);
  EXPECT_EQ(bi.cbBankerScore, 3);
  EXPECT_EQ(+bi.wFirstChair, 2);
  EXPECT_EQ(bi.cbBackCard[1], 0x4F);

  Record doubling(7);
  // The back cards come before the banker here, at 1 to 3 with the chair at 4, while
  // SC_BANKER_INFO has the chair at 0 and the cards at 5.
  doubling.U8(0, 1).U8(1, 0x01).U8(2, 0x02).U8(3, 0x03).U16(4, 2).U8(6, 2);
  ASSERT_EQ(Read(SC_DOUBLE_START, doubling.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_DoubleStart>(out).wBankerChair, 2);
  EXPECT_EQ(std::get<CMD_S_DoubleStart>(out).cbBankerScore, 2);

  Record pass(5);
  pass.U8(0, 1).U16(1, 2).U16(3, 0);
  ASSERT_EQ(Read(SC_PASS_CARD, pass.bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_PassCard>(out).cbNewRound, 1);
  EXPECT_EQ(+std::get<CMD_S_PassCard>(out).wPassChair, 2);

  Record call(6);
  // The next chair may be 0xFFFF for nobody, though other values above 2 are refused. CALL_NONE is
  // likewise accepted beside the scores 1 to 3.
  call.U16(0, 1).U16(2, 0xFFFF).U8(4, CALL_NONE).U8(5, 2);
  ASSERT_EQ(Read(SC_CALL_SCORE, call.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_CallScore>(out).wNextChair, INVALID_CHAIR);
  EXPECT_EQ(std::get<CMD_S_CallScore>(out).cbHighestScore, 2);
}

TEST(ArdlowProtocol, GameEndCardsFollowTheCounts) {
  Record end(89);
  // Scores are signed 64-bit values, so -40 is written as its two's complement bit pattern.
  end.Put(8, static_cast<std::uint64_t>(-40), 8).Put(16, 20, 8).Put(24, 20, 8);
  end.U8(32, 2).U8(33, 0).U8(34, 20);
  // The cards of all chairs are packed from 35 without gaps: two for chair 0, none for chair 1,
  // then twenty for chair 2. Chair 2 therefore starts at card index 2 + 0 = 2.
  end.U8(35, 0x4E).U8(36, 0x4F).Fill(37, 20, 0x0D);
  ServerRecord out;
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto& e = std::get<CMD_S_GameEnd>(out);
  EXPECT_EQ(+e.lGameScore[0], -40);
  EXPECT_EQ(e.cbCardCount[2], 20);
  EXPECT_EQ(EndCardsOffset(e, 2), 2u);
  EXPECT_EQ(e.cbCardData[EndCardsOffset(e, 2) + 19], 0x0D);

  // A card inside the counted runs must be a card; beyond them nothing is read.
  ServerRecord untouched;
  // The counts add up to 22, so byte 35 + 21 = 56 is the last card that is checked and byte 57 is
  // the first that is ignored. Copying the record keeps the good fixture unchanged for the next
  // case.
  EXPECT_EQ(Read(SC_GAME_END, Record(end).U8(56, 0x00).bytes, untouched), ReadResult::BadContent);
  EXPECT_EQ(Read(SC_GAME_END, Record(end).U8(57, 0xEE).bytes, out), ReadResult::Ok);
  EXPECT_EQ(untouched.index(), 0u);
}

TEST(ArdlowProtocol, SceneFixturesDecode) {
  SceneRecord out;
  Record call(125);
  // Call scores take one byte per chair from 11. Chair 2 keeps 0, which passes here although
  // SC_CALL_SCORE refuses a call of 0.
  call.U8(0, 2).Put(1, 100, 8).U16(9, 1).U8(11, 0xFF).U8(12, 2).U8(14 + 20, 0x4F).U8(74 + 1, 1);
  // The last scores are three 8-byte values from 77, so chair 2 is at 93 and the totals begin at
  // 101.
  call.Put(77 + 16, static_cast<std::uint64_t>(-7), 8).Put(101, 99, 8);
  ASSERT_EQ(Scene(GS_CALL, call.bytes, out), ReadResult::Ok);
  const auto& c = std::get<tagStatusCall>(out);
  EXPECT_EQ(c.cbHighestScore, 2);
  EXPECT_EQ(+c.lBaseScore, 100);
  EXPECT_EQ(+c.wCurrentChair, 1);
  EXPECT_EQ(c.cbCallScore[0], CALL_NONE);
  EXPECT_EQ(c.cbCardData[1][0], 0x4F);
  EXPECT_EQ(c.cbTrustee[1], 1);
  EXPECT_EQ(+c.Scores.lLastScore[2], -7);
  EXPECT_EQ(+c.Scores.lTotalScore[0], 99);

  Record dbl(84);
  dbl.U16(0, 2).Put(2, 5, 8).U8(10, 3).U8(11, 0x01).U8(12, 0x02).U8(13, 0x03).U8(74, 17).U8(76, 20);
  dbl.U8(77 + 2, 1).U8(80, 1).U8(81 + 1, 1);
  ASSERT_EQ(Scene(GS_DOUBLE, dbl.bytes, out), ReadResult::Ok);
  const auto& d = std::get<tagStatusDouble>(out);
  EXPECT_EQ(+d.wBankerChair, 2);
  EXPECT_EQ(d.cbBankerScore, 3);
  EXPECT_EQ(d.cbBackCard[2], 0x03);
  EXPECT_EQ(d.cbCardCount[2], 20);
  EXPECT_EQ(d.cbTrustee[2], 1);
  EXPECT_EQ(d.cbCanDouble, 1);
  EXPECT_EQ(d.cbDoubleAnswer[1], 1);

  Record play(158);
  play.U16(0, 1).U16(2, 4).Put(4, 3, 8).U8(12, 2).U16(13, 0).U16(15, 2).Fill(17, 3, 0x21);
  // Chair 0 counts 20 cards while its hand bytes are all 0, and that is accepted; cards on the
  // table must be real ones. The total of chair 2 at 150 ends exactly at 158, so it also pins the
  // record's length.
  play.U8(80, 20).U8(83, 2).U8(84, 0x05).U8(85, 0x15).U8(104, 1).U8(107 + 2, 2).Put(134 + 16, 77, 8);
  ASSERT_EQ(Scene(GS_PLAYING, play.bytes, out), ReadResult::Ok);
  const auto& p = std::get<tagStatusPlay>(out);
  EXPECT_EQ(+p.wTimes, 4);
  EXPECT_EQ(+p.lBaseScore, 3);
  EXPECT_EQ(+p.wTurnChair, 0);
  EXPECT_EQ(+p.wCurrentChair, 2);
  EXPECT_EQ(p.cbCardCount[0], 20);
  EXPECT_EQ(p.cbTurnCardCount, 2);
  EXPECT_EQ(p.cbTurnCardData[1], 0x15);
  EXPECT_EQ(p.cbTrustee[0], 1);
  EXPECT_EQ(p.cbDoubleAnswer[2], 2);
  EXPECT_EQ(+p.Scores.lTotalScore[2], 77);
}

TEST(ArdlowProtocol, OutOfRangeFieldsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Bytes bytes; };
  // Each payload has the size its kind demands, so the refusal must come from the content. In "end
  // counts over 54" the counts 20, 20 and 15 are each allowed and only their sum of 55 is too
  // large.
  const Case messages[] = {
      {"trustee chair 3", SC_TRUSTEE, Record(3).U16(0, 3).bytes},
      {"first caller 3", SC_GAME_START, Record(73).U16(0, 3).bytes},
      {"dealt card 0x0E", SC_GAME_START, Record(73).U8(30, 0x0E).bytes},
      {"call score 4", SC_CALL_SCORE, Record(6).U8(4, 4).bytes},
      {"call score 0", SC_CALL_SCORE, Record(6).bytes},
      {"next caller 5", SC_CALL_SCORE, Record(6).U8(4, 1).U16(2, 5).bytes},
      {"banker none", SC_BANKER_INFO, Record(8).U16(0, 0xFFFF).Fill(5, 3, 1).bytes},
      {"back card 0", SC_BANKER_INFO, Record(8).U8(5, 1).U8(6, 1).bytes},
      {"played nothing", SC_OUT_CARD, Record(5).bytes},
      {"player none", SC_OUT_CARD, Record(6).U8(0, 1).U16(3, 0xFFFF).U8(5, 1).bytes},
      {"played card 0x50", SC_OUT_CARD, Record(6).U8(0, 1).U8(5, 0x50).bytes},
      {"pass to none", SC_PASS_CARD, Record(5).U16(3, 0xFFFF).bytes},
      {"end count 21", SC_GAME_END, Record(89).U8(32, 21).bytes},
      {"end counts over 54", SC_GAME_END, Record(89).U8(32, 20).U8(33, 20).U8(34, 15).Fill(35, 54, 1).bytes},
      {"doubling banker 3", SC_DOUBLE_START, Record(7).Fill(1, 3, 1).U16(4, 3).bytes},
      {"double answer chair 9", SC_DOUBLE_RESULT, Record(4).U16(0, 9).bytes},
  };
  for (const auto& c : messages) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  struct SceneCase { const char* name; std::uint8_t status; Bytes bytes; };
  // The Fill calls put valid back cards at 11 or 17, so that these can't be what causes the
  // refusal. Byte 79 is the last of the 60 hand bytes that start at 20.
  const SceneCase scenes[] = {
      {"caller 3", GS_CALL, Record(125).U16(9, 3).bytes},
      {"call score 7", GS_CALL, Record(125).U8(12, 7).bytes},
      {"double banker none", GS_DOUBLE, Record(84).U16(0, 0xFFFF).Fill(11, 3, 1).bytes},
      {"double count 21", GS_DOUBLE, Record(84).Fill(11, 3, 1).U8(75, 21).bytes},
      {"table count 21", GS_PLAYING, Record(158).Fill(17, 3, 1).U8(83, 21).bytes},
      {"table card 0", GS_PLAYING, Record(158).Fill(17, 3, 1).U8(83, 1).bytes},
      {"current chair 4", GS_PLAYING, Record(158).Fill(17, 3, 1).U16(15, 4).bytes},
      {"hand card 0xFF", GS_PLAYING, Record(158).Fill(17, 3, 1).U8(79, 0xFF).bytes},
  };
  for (const auto& c : scenes) {
    // A fresh record for each case ties the index check to that case alone.
    SceneRecord out;
    EXPECT_EQ(Scene(c.status, c.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

TEST(ArdlowProtocol, RequestsCarryTheirBytes) {
  // Builders whose arguments can be out of range return a result that may be empty, hence the
  // dereference. MakePassCard and MakeDouble have nothing to refuse and return the request itself.
  EXPECT_EQ(*MakeCallScore(3), (Request{CS_CALL_SCORE, {3}}));
  EXPECT_EQ(*MakeCallScore(CALL_NONE), (Request{CS_CALL_SCORE, {0xFF}}));
  EXPECT_FALSE(MakeCallScore(0));
  EXPECT_FALSE(MakeCallScore(4));

  const std::uint8_t cards[] = {0x4F, 0x4E};
  EXPECT_EQ(*MakeOutCard(cards, 2), (Request{CS_OUT_CARD, {2, 0x4F, 0x4E}}));
  EXPECT_FALSE(MakeOutCard(cards, 0));
  const std::uint8_t bad[] = {0x01, 0x0E};
  EXPECT_FALSE(MakeOutCard(bad, 2));
  // The array has 21 entries so that the refused call with 21 still names existing memory. Twenty
  // cards give 21 bytes because the count goes first.
  std::uint8_t many[21];
  std::fill(std::begin(many), std::end(many), 0x01);
  EXPECT_EQ(MakeOutCard(many, 20)->cbData.size(), 21u);
  EXPECT_FALSE(MakeOutCard(many, 21));

  EXPECT_EQ(MakePassCard(), (Request{CS_PASS_CARD, {}}));
  // The chair is sent low byte first as 2, 0, followed by the flag.
  EXPECT_EQ(*MakeTrustee(2, true), (Request{CS_TRUSTEE, {2, 0, 1}}));
  EXPECT_FALSE(MakeTrustee(INVALID_CHAIR, false));
  EXPECT_EQ(MakeDouble(true), (Request{CS_DOUBLE, {1}}));
  EXPECT_EQ(MakeDouble(false), (Request{CS_DOUBLE, {0}}));
}

}  // namespace
}  // namespace ardlow
