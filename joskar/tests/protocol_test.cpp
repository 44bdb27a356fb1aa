/*
 * Builds wire records byte by byte at fixed offsets and checks what the readers make of them, then
 * checks the bytes of the requests the client sends. Server messages go through Read into a
 * ServerRecord and table states through Scene into a SceneRecord; both are variants expected to
 * stay at index 0 after a refused read. A refusal is Unknown for the kind, BadSize for the length
 * or BadContent for a field out of range. Since offsets are written as plain numbers, a changed
 * field order or packing in the structures shows up as a wrong value or a refused record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/testing/ReadExpectations.h"
#include "joskar/protocol/Protocol.h"

namespace joskar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Wrappers that let the tests hand a whole byte vector to a reader, with the kind in front and the
// result variant behind.
constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

// One record of each kind that is in range, at the size the server sends.
TEST(JoskarProtocol, SizesAreExact) {
  // The contents must be valid, or a record would be refused for a field instead of its length.
  // Zeros pass for hidden hand cards, but the three back cards have to be real ones, hence the
  // fill at 9. The play record is its 25-byte head plus one concrete card.
  tctest::ExpectSizeRules<ServerRecord>(Read, {
      {SC_TRUSTEE, Record(3)},
      {SC_GAME_START, Record(79)},
      {SC_CALL_SCORE, Record(6)},
      {SC_BANKER_INFO, Record(16).Fill(9, 3, 0x01)},
      {SC_OUT_CARD, Record(26).U8(0, 1).U8(5, 0x03).U8(25, 0x07)},
      {SC_PASS_CARD, Record(5)},
      {SC_GAME_END, Record(142)},
      {SC_SHOW_CARD, Record(5)},
      {SC_ROB_BANKER, Record(8)},
      {SC_SHOW_CARD_NOW, Record(5)},
      {SC_DOUBLE, Record(6)},
  });
  // The call scene is two bytes shorter than the rob scene although both carry the same round
  // block. The fills at 15 and 17 are again the back cards.
  tctest::ExpectSizeRules<SceneRecord>(Scene, {
      {GS_FREE, Record(56)},
      {GS_CALL, Record(130)},
      {GS_ROB, Record(132)},
      {GS_DOUBLE, Record(144).Fill(15, 3, 0x01)},
      {GS_PLAYING, Record(162).Fill(17, 3, 0x01)},
  });
  ServerRecord out;
  // Kinds without a record are refused as unknown, whatever bytes come with them.
  for (std::uint16_t sub : {0, 1, 5, 99, 110, 120}) EXPECT_EQ(Read(sub, Bytes(6, 0), out), ReadResult::Unknown);
  SceneRecord scene;
  for (std::uint8_t status : {1, 104, 255}) EXPECT_EQ(Scene(status, Bytes(56, 0), scene), ReadResult::Unknown);
}

TEST(JoskarProtocol, OutCardCarriesPlayedAndConcreteCards) {
  // Two cards: a wild five standing for a three beside a natural three.
  Record r(27);
  // The count is 2, so two cards start at offset 5 and two concrete ones at 25, right after the
  // head: 25 + 2 = 27 bytes. 0xFFFF is allowed as next chair and means none.
  r.U8(0, 2).U16(1, 0xFFFF).U16(3, 2).U8(5, 0x05).U8(6, 0x13).U8(25, 0x03).U8(26, 0x13);
  ServerRecord out;
  ASSERT_EQ(Read(SC_OUT_CARD, r.bytes, out), ReadResult::Ok);
  const auto& m = std::get<CMD_S_OutCard>(out);
  // The unary plus makes a copy of the value. The field lies at an odd offset in a packed
  // structure, and the check macro would otherwise bind a reference to it.
  EXPECT_EQ(+m.head.wNextChair, INVALID_CHAIR);
  EXPECT_EQ(+m.head.wOutCardChair, 2);
  EXPECT_EQ(m.head.cbCardData[0], 0x05);
  EXPECT_EQ(m.cbConcreteCard[0], 0x03);
  EXPECT_EQ(m.cbConcreteCard[1], 0x13);
  // Slots past the count read as zero, so no bytes of an earlier record can be left in them.
  EXPECT_EQ(m.cbConcreteCard[2], 0);

  ServerRecord untouched;
  // The length has to agree with the count: 26 bytes are one short for two cards, and 20 bytes do
  // not even hold the head.
  EXPECT_EQ(Read(SC_OUT_CARD, Bytes(r.bytes.begin(), r.bytes.end() - 1), untouched), ReadResult::BadSize);
  EXPECT_EQ(Read(SC_OUT_CARD, Bytes(r.bytes.begin(), r.bytes.begin() + 20), untouched), ReadResult::BadSize);
  EXPECT_EQ(Read(SC_OUT_CARD, Record(r).U8(26, 0x5E).bytes, untouched), ReadResult::BadContent);
  // A zero stands for a hidden card and is accepted in a hand, but a played card must be known.
  EXPECT_EQ(Read(SC_OUT_CARD, Record(r).U8(6, 0).bytes, untouched), ReadResult::BadContent);
  // The length 25 + 21 = 46 agrees with the count, so the refusal comes from the count itself,
  // which is above 20.
  EXPECT_EQ(Read(SC_OUT_CARD, Record(25 + 21).U8(0, 21).Fill(5, 41, 1).bytes, untouched), ReadResult::BadContent);
  // The same variant went through all five refused reads and still holds nothing.
  EXPECT_EQ(untouched.index(), 0u);
}

TEST(JoskarProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record deal(79);
  // Hands start at 5 with twenty bytes per chair, so 5 + 20 + 16 is the seventeenth card of chair
  // 1. The 0xEE at 65 lies between the hands and the wild card and is accepted although it is no
  // card.
  deal.U8(1, 1).U16(3, 2).U8(5, 0x4E).U8(5 + 20 + 16, 0x2D).U8(65, 0xEE).U8(68, 0x17).U16(69, 3);
  // A negative value is written as its unsigned bit pattern in four bytes and must come back as
  // -5.
  deal.Put(71, static_cast<std::uint32_t>(-5), 4).Put(75, 1000, 4);
  ASSERT_EQ(Read(SC_GAME_START, deal.bytes, out), ReadResult::Ok);
  const auto& d = std::get<CMD_S_GameStart>(out);
  EXPECT_EQ(d.cbShowCard[1], 1);
  EXPECT_EQ(+d.wFirstCaller, 2);
  EXPECT_EQ(d.cbCardData[0][0], 0x4E);
  EXPECT_EQ(d.cbCardData[1][16], 0x2D);
  EXPECT_EQ(d.cbWildCard, 0x17);
  EXPECT_EQ(+d.wTimes, 3);
  EXPECT_EQ(+d.lBaseValue[0], -5);
  EXPECT_EQ(+d.lBaseValue[1], 1000);

  Record banker(16);
  banker.U8(1, 1).U8(3, 1).U16(4, 2).U8(6, 3).U16(7, 1).U8(9, 0x01).U8(10, 0x4F).U8(11, 0x3C);
  banker.U16(12, 6).U8(14, 2).U8(15, 1);
  ASSERT_EQ(Read(SC_BANKER_INFO, banker.bytes, out), ReadResult::Ok);
  const auto& b = std::get<CMD_S_BankerInfo>(out);
  EXPECT_EQ(b.cbCanDouble[1], 1);
  EXPECT_EQ(b.cbDoubleRound, 1);
  EXPECT_EQ(+b.wBankerChair, 2);
  EXPECT_EQ(b.cbBankerCall, 3);
  EXPECT_EQ(+b.wFirstChair, 1);
  EXPECT_EQ(b.cbBackCard[2], 0x3C);
  EXPECT_EQ(+b.wTimes, 6);
  EXPECT_EQ(b.cbLastRob, 2);
  EXPECT_EQ(b.cbNoVoice, 1);

  Record rob(8);
  rob.U8(0, 2).U16(1, 0).U16(3, 4).U8(5, 1).U16(6, 2);
  ASSERT_EQ(Read(SC_ROB_BANKER, rob.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_RobBanker>(out).wTimes, 4);
  EXPECT_EQ(+std::get<CMD_S_RobBanker>(out).wAnswerChair, 2);

  Record dbl(6);
  // Here 0xFFFF is a valid next chair, while a number such as 7 is refused further down.
  dbl.U8(0, 1).U8(1, 1).U16(2, 1).U16(4, 0xFFFF);
  ASSERT_EQ(Read(SC_DOUBLE, dbl.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_Double>(out).wAnswerChair, 1);
  EXPECT_EQ(+std::get<CMD_S_Double>(out).wNextChair, INVALID_CHAIR);

  ASSERT_EQ(Read(SC_SHOW_CARD_NOW, Record(5).U16(0, 2).U8(2, 1).U16(3, 8).bytes, out), ReadResult::Ok);
  // The two show-card messages have the same length, so the type is checked first to prove that
  // the sub-command picked the right one.
  ASSERT_TRUE(std::holds_alternative<CMD_S_ShowCardNow>(out));
  EXPECT_EQ(+std::get<CMD_S_ShowCardNow>(out).wTimes, 8);

  Record end(142);
  // Scores start at 8 with eight bytes each, counts at 32 and the packed cards at 35. Chair 0
  // holds one card, chair 1 none and chair 2 two, so chair 2's run starts at index 1 and its
  // second card is the byte at 37.
  end.Put(8 + 8, static_cast<std::uint64_t>(-60), 8).U8(32, 1).U8(34, 2).U8(35, 0x4F).U8(36, 0x01).U8(37, 0x11);
  end.U8(89 + 2, 9).Put(92 + 16, 123, 4).U16(112 + 4, 7).Put(118 + 16, 456, 8);
  ASSERT_EQ(Read(SC_GAME_END, end.bytes, out), ReadResult::Ok);
  const auto& e = std::get<CMD_S_GameEnd>(out);
  EXPECT_EQ(+e.lGameScore[1], -60);
  EXPECT_EQ(EndCardsOffset(e, 2), 1u);
  EXPECT_EQ(e.cbCardData[EndCardsOffset(e, 2) + 1], 0x11);
  EXPECT_EQ(e.cbPanelByte[2], 9);
  EXPECT_EQ(+e.lPanelValue[4], 123);
  EXPECT_EQ(+e.wOwnValue[2], 7);
  EXPECT_EQ(+e.lOwnValue[2], 456);
}

TEST(JoskarProtocol, SceneFixturesDecode) {
  SceneRecord out;
  Record rob(132);
  // The round block starts at offset 0 here, so the call states are at 10 and the hands at 13; in
  // the call scene the same fields lie one byte further on.
  rob.Put(0, 2, 4).U16(8, 1).U8(10, 4).U8(13 + 40, 0x4F).U8(73 + 2, 1).U16(76, 6).U8(81 + 1, 1);
  rob.Put(84 + 8, 11, 8).Put(108 + 16, static_cast<std::uint64_t>(-3), 8);
  ASSERT_EQ(Scene(GS_ROB, rob.bytes, out), ReadResult::Ok);
  const auto& r = std::get<tagStatusRob>(out);
  EXPECT_EQ(+r.Round.lBaseValue[0], 2);
  EXPECT_EQ(+r.Round.wCurrentChair, 1);
  EXPECT_EQ(r.Round.cbCallState[0], 4);
  EXPECT_EQ(r.Round.cbCardData[2][0], 0x4F);
  EXPECT_EQ(r.Round.cbTrustee[2], 1);
  EXPECT_EQ(+r.Round.wTimes, 6);
  EXPECT_EQ(r.cbShowCard[1], 1);
  EXPECT_EQ(+r.Scores.lLastScore[1], 11);
  EXPECT_EQ(+r.Scores.lTotalScore[2], -3);

  Record dbl(144);
  // 18 + 59 is the last byte of the three twenty-card hands, so a row that is too long or too
  // short would move it.
  dbl.U16(0, 2).U16(10, 0).Fill(15, 3, 0x21).U8(18 + 59, 0x3D).U8(78, 1).U16(81, 2).U8(86 + 1, 1);
  dbl.U8(89, 0x09).U8(90 + 2, 1).U8(93, 2);
  ASSERT_EQ(Scene(GS_DOUBLE, dbl.bytes, out), ReadResult::Ok);
  const auto& d = std::get<tagStatusDouble>(out);
  EXPECT_EQ(+d.wBankerChair, 2);
  EXPECT_EQ(d.cbBackCard[0], 0x21);
  EXPECT_EQ(d.cbCardData[2][19], 0x3D);
  EXPECT_EQ(d.cbTrustee[0], 1);
  EXPECT_EQ(+d.wTimes, 2);
  EXPECT_EQ(d.cbCanDouble[1], 1);
  EXPECT_EQ(d.cbWildCard, 0x09);
  EXPECT_EQ(d.cbShowCard[2], 1);
  EXPECT_EQ(d.cbDoubleState[0], 2);

  Record play(162);
  // The hand sizes at 80 differ from chair to chair, and the cards on the table have a count of
  // their own at 83, followed by twenty slots. Total scores start at 138, eight bytes each.
  play.U16(0, 1).U16(2, 8).U8(12, 3).U16(13, 2).U16(15, 1).Fill(17, 3, 0x31).U8(80, 20).U8(82, 5);
  play.U8(83, 2).U8(84, 0x0A).U8(85, 0x1A).U8(104, 1).U8(107, 0x04).U8(108, 1).U8(111 + 2, 1);
  play.Put(138 + 16, 42, 8);
  ASSERT_EQ(Scene(GS_PLAYING, play.bytes, out), ReadResult::Ok);
  const auto& p = std::get<tagStatusPlay>(out);
  EXPECT_EQ(+p.wTimes, 8);
  EXPECT_EQ(p.cbBankerCall, 3);
  EXPECT_EQ(+p.wTurnChair, 2);
  EXPECT_EQ(+p.wCurrentChair, 1);
  EXPECT_EQ(p.cbCardCount[2], 5);
  EXPECT_EQ(p.cbTurnCardData[1], 0x1A);
  EXPECT_EQ(p.cbWildCard, 0x04);
  EXPECT_EQ(p.cbShowCard[0], 1);
  EXPECT_EQ(p.cbDoubleState[2], 1);
  EXPECT_EQ(+p.Scores.lTotalScore[2], 42);
}

TEST(JoskarProtocol, OutOfRangeFieldsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Bytes bytes; };
  // Each record has the right length and one field out of range, so BadContent can have no other
  // cause. Limits are tried closely: wild value 14 is one above the king, and runs of 19 + 19 + 19
  // = 57 pass the limit per hand but not the 54 bytes in all.
  const Case messages[] = {
      {"trustee chair 3", SC_TRUSTEE, Record(3).U16(0, 3).bytes},
      {"wild joker", SC_GAME_START, Record(79).U8(68, 0x4E).bytes},
      {"wild value 14", SC_GAME_START, Record(79).U8(68, 0x0E).bytes},
      {"dealt card 0x60", SC_GAME_START, Record(79).U8(10, 0x60).bytes},
      {"caller none", SC_CALL_SCORE, Record(6).U16(0, 0xFFFF).bytes},
      {"first chair 3", SC_BANKER_INFO, Record(16).Fill(9, 3, 1).U16(7, 3).bytes},
      {"back card 0", SC_BANKER_INFO, Record(16).Fill(9, 2, 1).bytes},
      {"played none", SC_OUT_CARD, Record(25).bytes},
      {"pass next none", SC_PASS_CARD, Record(5).U16(3, 0xFFFF).bytes},
      {"end runs over 54", SC_GAME_END, Record(142).Fill(32, 3, 19).Fill(35, 54, 1).bytes},
      {"shown chair 3", SC_SHOW_CARD, Record(5).U16(0, 3).bytes},
      {"rob answer none", SC_ROB_BANKER, Record(8).U16(6, 0xFFFF).bytes},
      {"double next 7", SC_DOUBLE, Record(6).U16(4, 7).bytes},
  };
  for (const auto& c : messages) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.bytes, out), ReadResult::BadContent) << c.name;
    // A refused record must leave the variant empty, so a caller cannot pick up a half-filled
    // message.
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  struct SceneCase { const char* name; std::uint8_t status; Bytes bytes; };
  // Call state 5 and double state 3 are each one above the highest value the scene fixtures
  // accept. The call state sits at 12, which is chair 1's, because the round starts one byte into
  // that scene.
  const SceneCase scenes[] = {
      {"call state 5", GS_CALL, Record(130).U8(12, 5).bytes},
      {"rob current 3", GS_ROB, Record(132).U16(8, 3).bytes},
      {"double state 3", GS_DOUBLE, Record(144).Fill(15, 3, 1).U8(95, 3).bytes},
      {"double wild 0x4F", GS_DOUBLE, Record(144).Fill(15, 3, 1).U8(89, 0x4F).bytes},
      {"table count 21", GS_PLAYING, Record(162).Fill(17, 3, 1).U8(83, 21).bytes},
      {"card count 21", GS_PLAYING, Record(162).Fill(17, 3, 1).U8(81, 21).bytes},
      {"banker none", GS_PLAYING, Record(162).U16(0, 0xFFFF).Fill(17, 3, 1).bytes},
  };
  for (const auto& c : scenes) {
    SceneRecord out;
    EXPECT_EQ(Scene(c.status, c.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
}

TEST(JoskarProtocol, RequestsCarryTheirBytes) {
  // Builders that can refuse their arguments return an optional, hence the dereference; those that
  // accept any argument return the request itself.
  EXPECT_EQ(*MakeCallScore(3), (Request{CS_CALL_SCORE, {3}}));
  EXPECT_EQ(*MakeCallScore(CALL_NONE), (Request{CS_CALL_SCORE, {255}}));
  // Zero is no call. A player who declines sends CALL_NONE, which is 255.
  EXPECT_FALSE(MakeCallScore(0));

  const std::uint8_t held[] = {0x05, 0x13};
  const std::uint8_t concrete[] = {0x03, 0x13};
  const auto out = MakeOutCard(held, concrete, 2);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->wSubCmd, CS_OUT_CARD);
  // The held cards fill a fixed block of twenty slots after the count, and the concrete cards are
  // added without padding, so their first byte is at 21 for any number of cards.
  ASSERT_EQ(out->cbData.size(), 21u + 2);
  EXPECT_EQ(out->cbData[0], 2);
  EXPECT_EQ(out->cbData[1], 0x05);
  EXPECT_EQ(out->cbData[2], 0x13);
  EXPECT_EQ(out->cbData[3], 0);
  EXPECT_EQ(out->cbData[21], 0x03);
  EXPECT_EQ(out->cbData[22], 0x13);
  EXPECT_FALSE(MakeOutCard(held, concrete, 0));
  std::uint8_t many[21];
  // Valid cards throughout, so the refusal can come from the count of 21 alone.
  std::fill(std::begin(many), std::end(many), 0x01);
  EXPECT_FALSE(MakeOutCard(many, many, 21));

  EXPECT_EQ(MakePassCard(), (Request{CS_PASS_CARD, {}}));
  EXPECT_EQ(*MakeTrustee(1, true), (Request{CS_TRUSTEE, {1, 0, 1}}));
  EXPECT_EQ(*MakeShowCard(2, SHOW_NOW), (Request{CS_SHOW_CARD, {2, 0, 2}}));
  // Kind 0 is no way of showing cards, and chair 3 is past the table's last seat; both yield no
  // request instead of one the server would have to refuse.
  EXPECT_FALSE(MakeShowCard(2, 0));
  EXPECT_FALSE(MakeShowCard(3, SHOW_AT_START));
  EXPECT_EQ(MakeRobBanker(true), (Request{CS_ROB_BANKER, {1}}));
  EXPECT_EQ(MakeShowAtPlay(), (Request{CS_SHOW_AT_PLAY, {}}));
  EXPECT_EQ(MakeDouble(false), (Request{CS_DOUBLE, {0}}));
}

}  // namespace
}  // namespace joskar
