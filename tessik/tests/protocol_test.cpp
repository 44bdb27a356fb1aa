/*
 * Pins the wire layout of the game's messages: exact sizes, field offsets, accepted ranges and the
 * bytes of outgoing requests. The tests write numbers into zero-filled records at fixed offsets,
 * pass the bytes to the readers and look at the decoded variant. Size and content are refused with
 * different results, and a refused read must leave a fresh output at index 0. ValidMessage and
 * PlayScene supply the smallest acceptable bodies, and the refusal tests put bad values into
 * records of the exact size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/testing/ReadExpectations.h"
#include "tessik/protocol/Protocol.h"

namespace tessik {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// These wrap the two library readers as callable constants, so a test passes the bytes as one
// container.
constexpr tctest::Reader<ReadServerMessage> Read;
constexpr tctest::Reader<ReadScene> Scene;

constexpr std::uint8_t kSmall3 = 0x03, kBig7 = 0x17, kBig10 = 0x1A;

// A playing scene with nothing in it: no card shown.
Record PlayScene() {
  Record r(244);
  // Zero would name chair 0 as showing a card while the card byte is 0, which is refused. Each
  // call returns a new record, so callers can change it freely.
  r.U16(13, INVALID_CHAIR);
  return r;
}

Bytes ValidMessage(std::uint16_t sub) {
  switch (sub) {
    // Only 20 of the 21 cards, offsets 12 to 31, are filled: the last may be 0, while a 0 among
    // the first 20 is refused.
    case SC_GAME_START: return Record(39).Fill(12, 20, kSmall3).bytes;
    case SC_TURN_CARD: return Record(4).U8(0, kBig7).bytes;
    case SC_OUT_CARD: return Record(3).U8(2, kBig7).bytes;
    // With no action offered the card may stay 0; an action mask makes a card necessary.
    case SC_OPERATE_NOTIFY: return Record(6).bytes;
    case SC_OPENING_FOURS: return Record(37).bytes;
    case SC_KAI: return Record(5).U8(2, kSmall3).U8(3, 3).bytes;
    case SC_DUI: return Record(4).U8(2, kSmall3).bytes;
    case SC_CHI: return Record(13).U8(2, kSmall3).bytes;
    case SC_TURN_NOTIFY: return Record(3).bytes;
    case SC_BLOCK_LEVEL: return Record(15).bytes;
    case SC_SEND_CARD: return Record(3).U8(2, kBig10).bytes;
    // Without a winner no winning card is needed. Leaving zero here would name chair 0 as winner
    // and then card 0 would be refused.
    case SC_GAME_END: return Record(138).U16(1, INVALID_CHAIR).bytes;
  }
  // A command without a case gives an empty body, which the size assertion in the caller catches.
  return {};
}

TEST(TessikProtocol, SizesAreExact) {
  const std::pair<std::uint16_t, std::size_t> messages[] = {
      {SC_GAME_START, 39}, {SC_TURN_CARD, 4}, {SC_OUT_CARD, 3},     {SC_OPERATE_NOTIFY, 6},
      {SC_OPENING_FOURS, 37}, {SC_KAI, 5},    {SC_DUI, 4},          {SC_CHI, 13},
      {SC_TURN_NOTIFY, 3}, {SC_BLOCK_LEVEL, 15}, {SC_SEND_CARD, 3}, {SC_GAME_END, 138},
  };
  for (const auto& [sub, size] : messages) {
    Bytes exact = ValidMessage(sub);
    ASSERT_EQ(exact.size(), size) << sub;
    ServerRecord out;
    EXPECT_EQ(Read(sub, exact, out), ReadResult::Ok) << sub;
    EXPECT_NE(out.index(), 0u);
    // One record serves both wrong sizes. The bytes were accepted just before, so one byte less or
    // more is the sole reason for the refusal.
    ServerRecord untouched;
    EXPECT_EQ(Read(sub, Bytes(exact.begin(), exact.end() - 1), untouched), ReadResult::BadSize) << sub;
    exact.push_back(0);
    EXPECT_EQ(Read(sub, exact, untouched), ReadResult::BadSize) << sub;
    EXPECT_EQ(untouched.index(), 0u);
  }
  // A free scene is valid when all 18 bytes are zero, but a playing scene needs the chair mark set
  // by PlayScene.
  const std::pair<std::uint8_t, Bytes> scenes[] = {{GS_FREE, Bytes(18, 0)}, {GS_PLAYING, PlayScene().bytes}};
  for (const auto& [status, exact] : scenes) {
    SceneRecord out;
    EXPECT_EQ(Scene(status, exact, out), ReadResult::Ok) << int(status);
    SceneRecord untouched;
    EXPECT_EQ(Scene(status, Bytes(exact.begin(), exact.end() - 1), untouched), ReadResult::BadSize);
    Bytes longer = exact;
    longer.push_back(0);
    EXPECT_EQ(Scene(status, longer, untouched), ReadResult::BadSize);
    EXPECT_EQ(untouched.index(), 0u);
  }
}

TEST(TessikProtocol, UnknownSubCommandsAndStatusesAreRefused) {
  // The same output passes through all the calls and is checked once at the end, so a write by one
  // of them would show.
  ServerRecord out;
  // 105 lies inside the range but is not a message of this game.
  for (std::uint16_t sub : {0, 1, 100, 105, 114, 200}) EXPECT_EQ(Read(sub, Bytes(6, 0), out), ReadResult::Unknown);
  SceneRecord scene;
  for (std::uint8_t status : {1, 100, 102}) EXPECT_EQ(Scene(status, Bytes(18, 0), scene), ReadResult::Unknown);
  EXPECT_EQ(out.index(), 0u);
  EXPECT_EQ(scene.index(), 0u);
}

TEST(TessikProtocol, PlayingSceneDecodes) {
  Record r(244);
  // The score is signed, so -3 goes in as its four-byte pattern. The 0xEE at offset 4 lies between
  // checked fields and must not disturb the read.
  r.Put(0, static_cast<std::uint32_t>(-3), 4).U8(4, 0xEE).U16(8, 2).U16(10, 1).U8(12, 1).U16(13, 0).U8(15, kBig7);
  // Hand counts start at 17, one byte for each of 20 kinds, followed at 37 by three card counts
  // and at 40 by three group counts. The reader does not tie these together: five cards in hand
  // pass beside counts of 20, 18 and 21.
  r.U8(16, 19).U8(17 + 2, 2).U8(17 + 16, 3).U8(37, 20).U8(38, 18).U8(39, 21).U8(40, 1).U8(42, 7);
  // Chair 0's first group and chair 2's last.
  r.U8(43, WEAVE_DUI).U8(44, 3).U8(45, kSmall3).Fill(46, 3, kSmall3);
  // A group takes 7 bytes: kind, count, centre card and four cards. Chair 2's seventh group starts
  // at 43 + 20 * 7 = 183 and ends at 189, just before the field at 190.
  const std::size_t last = 43 + (2 * 7 + 6) * 7;
  r.U8(last, WEAVE_KAI).U8(last + 1, 4).U8(last + 2, kBig10).Fill(last + 3, 4, kBig10);
  // Chair 2 announces seven groups, so the six before the last get a centre card too; their card
  // counts stay 0.
  for (int k = 0; k < 6; ++k) r.U8(43 + (14 + k) * 7 + 2, kSmall3);
  r.U8(190, 1).U8(191, ACTION_HU | ACTION_CHI);
  // Played cards take 14 slots per chair from 192, so chair 1 has 206 to 219. Different cards at
  // both ends would expose a shifted row. The counts follow at 234, with chair 1 at 235.
  r.Fill(192 + 14, 14, kSmall3).U8(192 + 14, kBig7).U8(192 + 14 + 13, kBig10).U8(235, 14);
  r.Put(237, 12, 4).U8(243, 1);
  SceneRecord out;
  ASSERT_EQ(Scene(GS_PLAYING, r.bytes, out), ReadResult::Ok);
  const auto& s = std::get<tagStatusPlay>(out);
  // The unary plus makes a copy. The macros take their arguments by reference, which does not work
  // for a packed field that may lie unaligned, such as the one at offset 13.
  EXPECT_EQ(+s.lBaseScore, -3);
  EXPECT_EQ(+s.wBankerUser, 2);
  EXPECT_EQ(+s.wCurrentUser, 1);
  EXPECT_EQ(s.cbMayPlay, 1);
  EXPECT_EQ(+s.wShownCardUser, 0);
  EXPECT_EQ(s.cbShownCard, kBig7);
  EXPECT_EQ(s.cbStockCount, 19);
  EXPECT_EQ(s.cbCardIndex[2], 2);
  EXPECT_EQ(s.cbCardIndex[16], 3);
  EXPECT_EQ(s.cbCardCount[2], 21);
  EXPECT_EQ(s.cbWeaveCount[2], 7);
  EXPECT_EQ(s.WeaveArray[0][0].cbWeaveKind, WEAVE_DUI);
  EXPECT_EQ(s.WeaveArray[0][0].cbCardData[2], kSmall3);
  EXPECT_EQ(s.WeaveArray[2][6].cbWeaveKind, WEAVE_KAI);
  EXPECT_EQ(s.WeaveArray[2][6].cbCardData[3], kBig10);
  EXPECT_EQ(s.cbHideOffer, 1);
  EXPECT_EQ(s.cbActionMask, ACTION_HU | ACTION_CHI);
  EXPECT_EQ(s.cbPlayedCard[1][0], kBig7);
  EXPECT_EQ(s.cbPlayedCard[1][13], kBig10);
  EXPECT_EQ(s.cbPlayedCount[1], 14);
  EXPECT_EQ(+s.dwRoundCount, 12u);
  EXPECT_EQ(s.cbEightBlocks[2], 1);

  Record free(18);
  free.Put(8, 50, 4).U16(16, 1);
  ASSERT_EQ(Scene(GS_FREE, free.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagStatusFree>(out).lBaseScore, 50);
  EXPECT_EQ(+std::get<tagStatusFree>(out).wBankerUser, 1);
}

TEST(TessikProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(39);
  // The 21 cards fill offsets 12 to 32. The first is then overwritten, so that both ends of the
  // array can be told apart.
  start.Put(0, 10, 4).U16(8, 1).U16(10, 2).Fill(12, 21, kBig7).U8(12, kSmall3).Put(35, 4, 4);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  const auto& gs = std::get<CMD_S_GameStart>(out);
  EXPECT_EQ(+gs.lBaseScore, 10);
  EXPECT_EQ(+gs.wBankerUser, 1);
  EXPECT_EQ(+gs.wCurrentUser, 2);
  EXPECT_EQ(gs.cbCardData[0], kSmall3);
  EXPECT_EQ(gs.cbCardData[20], kBig7);
  EXPECT_EQ(+gs.dwRoundCount, 4u);

  ASSERT_EQ(Read(SC_TURN_CARD, Record(4).U8(0, kBig10).U16(1, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_TurnCard>(out).cbCardData, kBig10);
  EXPECT_EQ(+std::get<CMD_S_TurnCard>(out).wTurnUser, 2);

  // The 9 at offset 0 is accepted although it is no valid chair; the chair that is range-checked
  // here is the one at offset 2.
  ASSERT_EQ(Read(SC_OPERATE_NOTIFY, Record(6).U16(0, 9).U16(2, 1).U8(4, kSmall3).U8(5, 0x4A).bytes, out),
            ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_OperateNotify>(out).wActionUser, 1);
  EXPECT_EQ(std::get<CMD_S_OperateNotify>(out).cbActionMask, 0x4A);

  Record fours(37);
  // Group 4 starts at 2 + 28 = 30, with its centre card at 32 and its cards from 33 to 36, the
  // last byte of the message. Its kind and count stay 0 and that is accepted.
  fours.U16(0, 2).U8(2 + 7 * 4 + 2, kBig7).Fill(2 + 7 * 4 + 3, 4, kBig7);
  ASSERT_EQ(Read(SC_OPENING_FOURS, fours.bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_OpeningFours>(out).Groups[4].cbCenterCard, kBig7);
  EXPECT_EQ(std::get<CMD_S_OpeningFours>(out).Groups[4].cbCardData[3], kBig7);

  ASSERT_EQ(Read(SC_KAI, Record(5).U16(0, 1).U8(2, kBig10).U8(3, 4).U8(4, 1).bytes, out), ReadResult::Ok);
  EXPECT_EQ(std::get<CMD_S_Kai>(out).cbHandCount, 4);
  EXPECT_EQ(std::get<CMD_S_Kai>(out).cbSilent, 1);

  Record chi(13);
  // Combinations take three bytes each from offset 4. The count is 2, so the third, at 10 to 12,
  // may stay zero.
  chi.U16(0, 2).U8(2, kSmall3).U8(3, 2).U8(4, kSmall3).U8(5, 0x04).U8(6, 0x05).U8(7, kSmall3).U8(8, 0x13).U8(9, 0x13);
  ASSERT_EQ(Read(SC_CHI, chi.bytes, out), ReadResult::Ok);
  const auto& c = std::get<CMD_S_Chi>(out);
  EXPECT_EQ(c.cbResultCount, 2);
  EXPECT_EQ(c.cbResultCard[0][2], 0x05);
  EXPECT_EQ(c.cbResultCard[1][1], 0x13);

  ASSERT_EQ(Read(SC_TURN_NOTIFY, Record(3).U8(0, 1).U16(1, 2).bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_TurnNotify>(out).wCurrentUser, 2);

  Record block(15);
  // Five cards start at 4 and five kinds at 9, so index 3 is at 7 and 12. The 0xEE in the last
  // byte must be ignored.
  block.U16(0, 1).U16(2, ACTION_BLOCKS_16).U8(4 + 3, kBig7).U8(9 + 3, WEAVE_FOUR).U8(14, 0xEE);
  ASSERT_EQ(Read(SC_BLOCK_LEVEL, block.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<CMD_S_BlockLevel>(out).wBlockCode, ACTION_BLOCKS_16);
  EXPECT_EQ(std::get<CMD_S_BlockLevel>(out).cbCardData[3], kBig7);
  EXPECT_EQ(std::get<CMD_S_BlockLevel>(out).cbWeaveKind[3], WEAVE_FOUR);
}

TEST(TessikProtocol, GameEndDecodes) {
  Record r(138);
  // The eight score bytes run from 5 to 12 and are marked at both ends; three signed 8-byte scores
  // follow from 13.
  r.U8(0, kBig7).U16(1, 2).U16(3, 0).U8(5, 0xA5).U8(12, 0x5A);
  r.Put(13, static_cast<std::uint64_t>(-20), 8).Put(21, 10, 8).Put(29, 10, 8);
  // Each chair has 21 card slots from 40, so chair 2 begins at 82 and its last card is at 102.
  // Chair 1 has count 0 and its empty slots are accepted.
  r.U8(37, 1).U8(38, 0).U8(39, 21).U8(40, kSmall3).Fill(40 + 42, 21, kBig10);
  // Leftover cards start at 117 and end at the first 0, so two cards give a count of 2. The value
  // 123 passes in cbTwoDigits, so the reader does not hold it to two digits.
  r.U16(103 + 8, 0x0102).U8(113, 7).U8(115, 123).U8(117, kSmall3).U8(118, kBig7).U8(137, 0);
  ServerRecord out;
  ASSERT_EQ(Read(SC_GAME_END, r.bytes, out), ReadResult::Ok);
  const auto& e = std::get<CMD_S_GameEnd>(out);
  EXPECT_EQ(e.cbHuCard, kBig7);
  EXPECT_EQ(+e.wWinUser, 2);
  EXPECT_EQ(+e.wProvideUser, 0);
  EXPECT_EQ(e.cbScoreBytes[0], 0xA5);
  EXPECT_EQ(e.cbScoreBytes[7], 0x5A);
  EXPECT_EQ(+e.lGameScore[0], -20);
  EXPECT_EQ(e.cbCardCount[2], 21);
  EXPECT_EQ(e.cbCardData[0][0], kSmall3);
  EXPECT_EQ(e.cbCardData[2][20], kBig10);
  EXPECT_EQ(+e.wHuKind[4], 0x0102);
  EXPECT_EQ(e.cbOneDigit, 7);
  EXPECT_EQ(e.cbTwoDigits, 123);
  EXPECT_EQ(StockCardCount(e), 2u);

  // A full leftover list has no end mark; bytes after the first 0 are not read.
  ServerRecord full;
  // Each variation works on a copy of r, so the changes do not add up.
  ASSERT_EQ(Read(SC_GAME_END, Record(r).Fill(117, 20, kSmall3).bytes, full), ReadResult::Ok);
  EXPECT_EQ(StockCardCount(std::get<CMD_S_GameEnd>(full)), 20u);
  EXPECT_EQ(Read(SC_GAME_END, Record(r).U8(119, 0).U8(120, 0xEE).bytes, out), ReadResult::Ok);
  // A void hand carries no winning card.
  EXPECT_EQ(Read(SC_GAME_END, Record(r).U16(1, INVALID_CHAIR).U8(0, 0).bytes, out), ReadResult::Ok);
}

TEST(TessikProtocol, OutOfRangeFieldsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Bytes bytes; };
  // Every body here has the exact size for its command, so the refusal must come from the content.
  // Several cases sit just past a limit: chair 3 where 0 to 2 are valid, 22 cards where 21 fit, or
  // 19 filled cards so that the twentieth is 0.
  const Case messages[] = {
      {"banker 3", SC_GAME_START, Record(39).Fill(12, 20, 1).U16(8, 3).bytes},
      {"dealt card 0", SC_GAME_START, Record(39).Fill(12, 19, 1).bytes},
      {"dealt card 0x1B", SC_GAME_START, Record(39).Fill(12, 20, 1).U8(32, 0x1B).bytes},
      {"turned card 0x20", SC_TURN_CARD, Record(4).U8(0, 0x20).bytes},
      {"turned for none", SC_TURN_CARD, Record(4).U8(0, 1).U16(1, INVALID_CHAIR).bytes},
      {"played card 0", SC_OUT_CARD, Record(3).bytes},
      {"offered card 0", SC_OPERATE_NOTIFY, Record(6).U8(5, ACTION_DUI).bytes},
      {"offer to chair 3", SC_OPERATE_NOTIFY, Record(6).U16(2, 3).bytes},
      {"opening four card 0x0B", SC_OPENING_FOURS, Record(37).U8(2 + 7 + 4, 0x0B).bytes},
      {"kai of 5 cards", SC_KAI, Record(5).U8(2, 1).U8(3, 5).bytes},
      {"dui card 0xFF", SC_DUI, Record(4).U8(2, 0xFF).bytes},
      {"chi of 4 combinations", SC_CHI, Record(13).U8(2, 1).U8(3, 4).Fill(4, 9, 1).bytes},
      {"chi card 0 in a combination", SC_CHI, Record(13).U8(2, 1).U8(3, 2).Fill(4, 5, 1).bytes},
      {"turn notify chair none", SC_TURN_NOTIFY, Record(3).U16(1, INVALID_CHAIR).bytes},
      {"block four without card", SC_BLOCK_LEVEL, Record(15).U8(9, WEAVE_FOUR).bytes},
      {"dealt to chair 3", SC_SEND_CARD, Record(3).U16(0, 3).U8(2, 1).bytes},
      {"winner 3", SC_GAME_END, Record(138).U16(1, 3).U8(0, 1).bytes},
      {"winning card 0", SC_GAME_END, Record(138).U16(1, 1).bytes},
      {"end count 22", SC_GAME_END, Record(138).U16(1, INVALID_CHAIR).U8(37, 22).bytes},
      {"end hand card 0", SC_GAME_END, Record(138).U16(1, INVALID_CHAIR).U8(38, 1).bytes},
      {"stock card 0x0F", SC_GAME_END, Record(138).U16(1, INVALID_CHAIR).U8(117, 0x0F).bytes},
  };
  for (const auto& c : messages) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  // The hand of 22 is five kinds of 4 plus 2 of a sixth, so no single kind is too many and only
  // the total fails. For the played count of 15, all 42 slots hold valid cards, which leaves the
  // count as the fault.
  const std::pair<const char*, Bytes> scenes[] = {
      {"banker none", PlayScene().U16(8, INVALID_CHAIR).bytes},
      {"current chair 3", PlayScene().U16(10, 3).bytes},
      {"shown chair without card", PlayScene().U16(13, 1).bytes},
      {"five of a kind", PlayScene().U8(17, 5).bytes},
      {"hand of 22", PlayScene().Fill(17, 5, 4).U8(22, 2).bytes},
      {"weave count 8", PlayScene().U8(41, 8).bytes},
      {"group of 5 cards", PlayScene().U8(40, 1).U8(44, 5).bytes},
      {"group card 0x0C", PlayScene().U8(40, 1).U8(46, 0x0C).bytes},
      {"played count 15", PlayScene().U8(234, 15).Fill(192, 42, 1).bytes},
      {"played card 0", PlayScene().U8(236, 1).bytes},
  };
  for (const auto& [name, bytes] : scenes) {
    SceneRecord out;
    EXPECT_EQ(Scene(GS_PLAYING, bytes, out), ReadResult::BadContent) << name;
    EXPECT_EQ(out.index(), 0u) << name;
  }
  SceneRecord out;
  EXPECT_EQ(Scene(GS_FREE, Record(18).U16(16, 5).bytes, out), ReadResult::BadContent);
}

TEST(TessikProtocol, RequestsCarryTheirBytes) {
  EXPECT_EQ(MakeTurnCard(), (Request{CS_TURN_CARD, {}}));
  // The chair goes out as two bytes, low byte first, so 2 becomes 2, 0. An impossible card or
  // chair gives an empty optional, and no request exists to be sent by mistake.
  EXPECT_EQ(*MakeOutCard(kBig7, 2), (Request{CS_OUT_CARD, {kBig7, 2, 0}}));
  EXPECT_FALSE(MakeOutCard(0, 2));
  EXPECT_FALSE(MakeOutCard(kBig7, INVALID_CHAIR));
  // Combination codes and cards go out unchanged and in the order given, including the trailing 0.
  EXPECT_EQ(MakeOperate({COMB_RUN_LOW, 0x4A, COMB_2_7_10, 0}), (Request{CS_OPERATE, {0x10, 0x4A, 0x04, 0}}));
  EXPECT_EQ(MakeTrustee(true), (Request{CS_TRUSTEE, {1}}));
  EXPECT_EQ(MakeAddEightBlocks(), (Request{CS_ADD_EIGHT_BLOCKS, {}}));
  // BARRED_NONE is a value of its own, sent as 0xFF. Card 0 does not mean none and is refused.
  EXPECT_EQ(*MakeBarredCard(BARRED_NONE), (Request{CS_BARRED_CARD, {0xFF}}));
  EXPECT_EQ(*MakeBarredCard(0x16), (Request{CS_BARRED_CARD, {0x16}}));
  EXPECT_FALSE(MakeBarredCard(0));
}

}  // namespace
}  // namespace tessik
