/*
 * Feeds hand-laid byte buffers to ReadServerMessage and ReadScene and checks both the result code
 * and the decoded record. A message id or scene status selects the layout, the length is checked
 * against it, and then the contents are checked for range. On success the variant holds the
 * matching struct, which the tests take out with std::get. The tests also pin that a fresh record
 * stays at index 0 when its contents are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/testing/ReadExpectations.h"
#include "orrick/protocol/Protocol.h"

namespace orrick {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tctest::Record;

// Lets the tests pass a whole byte vector. The null pointer case further down calls
// ReadServerMessage itself, since it needs a null pointer together with a non-zero length.
constexpr tctest::Reader<ReadServerMessage> Read;

TEST(OrrickProtocol, MessageSizesExactOrMinimum) {
  struct Case { std::uint16_t sub; std::size_t size; bool atLeast; };
  const Case cases[] = {
      {SC_GAME_START, 50, false},    {SC_PLAY_START, 37, false},     {SC_OPERATE_NOTIFY, 19, false},
      {SC_OUT_CARD, 3, false},       {SC_SEND_CARD, 24, false},      {SC_EXTRA_CARD, 3, false},
      {SC_OPERATE_RESULT, 6, false}, {SC_OPENING_RESULT, 6, false},  {SC_OPENING_NOTIFY, 20, false},
      {SC_GAME_END, 139, false},     {SC_GAME_TYPE, 6, true},        {SC_TYPE_CHOICE, 4, true},
      {SC_BANKER, 2, true},
  };
  for (const auto& c : cases) {
    ServerRecord out;
    // A zeroed record is in range for every message (chair 0, no cards).
    Bytes exact(c.size, 0);
    if (c.sub == SC_OUT_CARD) exact[2] = 0x01;  // a played card must be a card
    EXPECT_EQ(Read(c.sub, exact, out), ReadResult::Ok) << c.sub;
    EXPECT_NE(out.index(), 0u) << c.sub;

    // One byte short is refused even for the messages whose size is only a minimum, and the record
    // must stay empty.
    Bytes shorter(exact.begin(), exact.end() - 1);
    ServerRecord untouched;
    EXPECT_EQ(Read(c.sub, shorter, untouched), ReadResult::BadSize) << c.sub;
    EXPECT_EQ(untouched.index(), 0u);

    Bytes longer(exact);
    longer.push_back(0);
    // The buffer ends up 40 bytes over the listed size, so SC_GAME_TYPE is read from 46 bytes and
    // still accepted, while SC_OUT_CARD at 43 is not.
    longer.resize(c.size + 40, 0);
    EXPECT_EQ(Read(c.sub, longer, out), c.atLeast ? ReadResult::Ok : ReadResult::BadSize) << c.sub;
  }
  ServerRecord out;
  EXPECT_EQ(Read(110, Bytes(3, 0), out), ReadResult::Unknown);
  // An empty body still gives Unknown and not BadSize, so an unknown id is reported whatever the
  // length.
  EXPECT_EQ(Read(99, Bytes{}, out), ReadResult::Unknown);
  EXPECT_EQ(ReadServerMessage(SC_BANKER, nullptr, 2, out), ReadResult::BadSize);
}

TEST(OrrickProtocol, GameEndFixtureDecodes) {
  Record r(139);
  r.U8(0, 0).U8(1, 7).U16(2, 1);
  // The cast keeps the two's complement bits of -120, so the eight bytes read back as a negative
  // score.
  r.Put(4, static_cast<std::uint64_t>(-120), 8).Put(12, 60, 8).Put(20, 60, 8).Put(28, 5, 8);
  r.U8(36, 2).U8(37, 0).U8(38, 26);
  r.U8(39, 0x01).U8(40, 0x28);            // chair 0
  // Each chair has 26 card bytes from offset 39, so chair 2 starts at 91 and ends at 116. The 0xAA
  // at 117 lies just past that and would be refused if it were checked as a card.
  for (int i = 0; i < 26; ++i) r.U8(39 + 52 + i, 0x15);  // chair 2, all 26 bytes
  r.U8(117, 0xAA);                       // unread
  r.U16(120, 2);
  r.U8(122, 5).U8(128, ACT_JU).U8(134, 0).U8(135, 8).U16(136, 42).U8(138, 9);

  ServerRecord out;
  ASSERT_EQ(Read(SC_GAME_END, r.bytes, out), ReadResult::Ok);
  const auto& end = std::get<tagGameEnd>(out);
  EXPECT_EQ(end.cbEndByte, 7);
  // Unary plus makes a temporary copy of a multi-byte field, so EXPECT_EQ binds its reference to
  // the copy and not to a field that may be unaligned in the message layout.
  EXPECT_EQ(+end.wProvideChair, 1);
  EXPECT_EQ(+end.lGameScore[0], -120);
  EXPECT_EQ(+end.lGameTax, 5);
  EXPECT_EQ(end.cbCardCount[2], 26);
  EXPECT_EQ(end.cbCardData[0][1], 0x28);
  EXPECT_EQ(end.cbCardData[2][25], 0x15);
  EXPECT_EQ(+end.wWinChair, 2);
  EXPECT_EQ(end.HuOffer.cbWeaveIndex[0], 5);
  EXPECT_EQ(end.HuOffer.cbWeaveKind[0], ACT_JU);
  EXPECT_EQ(end.HuOffer.cbPairIndex[1], 8);
  EXPECT_EQ(+end.HuOffer.wHuCount, 42);
  EXPECT_EQ(end.HuOffer.cbScore, 9);
}

TEST(OrrickProtocol, MessageFixturesDecode) {
  ServerRecord out;
  Record start(50);
  // The deal fills bytes 13 to 32, so both its ends are set. ACT_HU turns on the check of the win
  // layout, where 23 is the highest card index accepted.
  start.Put(0, 3, 8).U16(8, 2).U8(10, ACT_HU).U16(11, 2).U8(13, 0x01).U8(32, 0x28).U8(33, 23).U8(39, ACT_MAO);
  ASSERT_EQ(Read(SC_GAME_START, start.bytes, out), ReadResult::Ok);
  const auto& gs = std::get<tagGameStart>(out);
  EXPECT_EQ(+gs.lRate, 3);
  EXPECT_EQ(+gs.wBankerChair, 2);
  EXPECT_EQ(gs.cbCardData[19], 0x28);
  EXPECT_EQ(gs.HuOffer.cbWeaveIndex[0], 23);
  EXPECT_EQ(gs.HuOffer.cbWeaveKind[0], ACT_MAO);

  Record send(24);
  send.U8(0, 0x17).U8(3, ACT_DUI).U16(4, 1).U8(6, 1);
  ASSERT_EQ(Read(SC_SEND_CARD, send.bytes, out), ReadResult::Ok);
  const auto& sc = std::get<tagSendCard>(out);
  EXPECT_EQ(sc.cbCardData, 0x17);
  EXPECT_EQ(sc.cbActionMask, ACT_DUI);
  EXPECT_EQ(+sc.wCurrentChair, 1);
  EXPECT_EQ(sc.cbNoOperate, 1);

  Record opening(6);
  opening.U16(0, 2).U16(2, 0x1234).U8(4, ACT_MAO).U8(5, 0x26);
  ASSERT_EQ(Read(SC_OPENING_RESULT, opening.bytes, out), ReadResult::Ok);
  // SC_OPERATE_RESULT is also six bytes long, so the alternative is checked before its fields.
  ASSERT_TRUE(std::holds_alternative<tagOpeningResult>(out));
  EXPECT_EQ(+std::get<tagOpeningResult>(out).wOperateValue, 0x1234);
  EXPECT_EQ(std::get<tagOpeningResult>(out).cbCenterCard, 0x26);

  // Three bytes over the minimum of six; the 0xFF at offset 8 must not affect the result.
  Record type(9);
  type.Put(0, GAME_TYPE_FULL, 4).U16(4, 1).U8(8, 0xFF);
  ASSERT_EQ(Read(SC_GAME_TYPE, type.bytes, out), ReadResult::Ok);
  EXPECT_EQ(+std::get<tagGameType>(out).dwGameType, GAME_TYPE_FULL);
  EXPECT_EQ(+std::get<tagGameType>(out).wStartFlag, 1);
}

TEST(OrrickProtocol, OutOfRangeContentsAreRefused) {
  struct Case { const char* name; std::uint16_t sub; Record record; };
  // Apart from the named fault each record is acceptable, so that value alone decides the result.
  // Cards have a high digit of 0 to 2 and a low digit of 1 to 8, with 0 allowed where a slot may
  // be empty. The 0xFF at byte 100 sits in chair 2's row while its count is 0, so slots beyond the
  // count are checked too. A winner of 0xFFFF means nobody won, but a banker of 0xFFFF is refused.
  const Case cases[] = {
      {"played card 0x31", SC_OUT_CARD, Record(3).U8(2, 0x31)},
      {"played card 0", SC_OUT_CARD, Record(3)},
      {"chair 3 plays", SC_OUT_CARD, Record(3).U16(0, 3).U8(2, 0x01)},
      {"deal card 0x09", SC_GAME_START, Record(50).U8(20, 0x09)},
      {"banker 0xFFFF", SC_PLAY_START, Record(37).U16(8, 0xFFFF)},
      {"win offer index 24", SC_OPERATE_NOTIFY, Record(19).U8(1, ACT_HU).U8(2, 24).U8(8, ACT_JU)},
      {"win pair index 30", SC_OPENING_NOTIFY, Record(20).U8(2, ACT_HU).U8(16, 30)},
      {"drawn card 0x40", SC_SEND_CARD, Record(24).U8(0, 0x40)},
      {"extra card chair 5", SC_EXTRA_CARD, Record(3).U16(1, 5)},
      {"weave centre 0x3A", SC_OPERATE_RESULT, Record(6).U8(4, ACT_DUI).U8(5, 0x3A)},
      {"end count 27", SC_GAME_END, Record(139).U16(120, 0xFFFF).U8(37, 27)},
      {"end card 0xFF", SC_GAME_END, Record(139).U16(120, 0xFFFF).U8(100, 0xFF)},
      {"winner chair 3", SC_GAME_END, Record(139).U16(120, 3)},
      {"type choice chair 3", SC_TYPE_CHOICE, Record(4).U16(0, 3)},
      {"banker 7", SC_BANKER, Record(2).U16(0, 7)},
  };
  for (const auto& c : cases) {
    ServerRecord out;
    EXPECT_EQ(Read(c.sub, c.record.bytes, out), ReadResult::BadContent) << c.name;
    EXPECT_EQ(out.index(), 0u) << c.name;
  }
  // The win layout is only checked when a win is offered, or someone won.
  ServerRecord out;
  // The same layout bytes as the refused index 24 case; only the action differs.
  EXPECT_EQ(Read(SC_OPERATE_NOTIFY, Record(19).U8(1, ACT_DUI).U8(2, 24).U8(8, ACT_JU).bytes, out), ReadResult::Ok);
  EXPECT_EQ(Read(SC_GAME_END, Record(139).U16(120, 0xFFFF).U8(135, 200).bytes, out), ReadResult::Ok);
}

TEST(OrrickProtocol, Scenes) {
  SceneRecord out;
  struct Case { std::uint8_t status; std::size_t size; };
  for (auto c : {Case{GS_FREE, 13}, Case{GS_OPENING, 241}, Case{GS_PLAYING, 313}}) {
    EXPECT_EQ(ReadScene(c.status, Bytes(c.size, 0).data(), c.size, out), ReadResult::Ok) << int(c.status);
    EXPECT_EQ(ReadScene(c.status, Bytes(c.size + 1, 0).data(), c.size + 1, out), ReadResult::BadSize);
    EXPECT_EQ(ReadScene(c.status, Bytes(c.size - 1, 0).data(), c.size - 1, out), ReadResult::BadSize);
  }
  EXPECT_EQ(ReadScene(100, Bytes(13, 0).data(), 13, out), ReadResult::Unknown);

  Record play(313);
  play.U16(8, 1).U16(10, 2).U16(13, 0xFFFF).U8(16, 30);
  play.U8(17 + 23, 4).U8(41, 19).U8(44 + 2, 1);
  // Each chair has 60 bytes of weaves from offset 47, six of ten bytes, so chair 2's first weave
  // starts at 167. Its kind, centre card, card count and first card are at 0, 1, 5 and 6 within
  // it.
  play.U8(47 + 2 * 60, ACT_DUI).U8(47 + 2 * 60 + 1, 0x27).U8(47 + 2 * 60 + 5, 3).U8(47 + 2 * 60 + 6, 0x27);
  // Chair 1's discards start at 230 + 20, and a count of 20 fills the row, so the card at + 19
  // tests the last slot.
  play.U8(227 + 1, 20).U8(230 + 20 + 19, 0x11).U8(290, 0x11).U8(291, ACT_CHI);
  play.Put(309, GAME_TYPE_PLAIN, 4);
  ASSERT_EQ(ReadScene(GS_PLAYING, play.bytes.data(), 313, out), ReadResult::Ok);
  const auto& p = std::get<tagScenePlay>(out);
  EXPECT_EQ(+p.wCurrentChair, 2);
  EXPECT_EQ(+p.wOutCardChair, INVALID_CHAIR);
  EXPECT_EQ(p.cbCardIndex[23], 4);
  EXPECT_EQ(p.WeaveItem[2][0].cbCenterCard, 0x27);
  EXPECT_EQ(p.cbDiscardCard[1][19], 0x11);
  EXPECT_EQ(p.cbActionMask, ACT_CHI);
  EXPECT_EQ(+p.dwGameType, GAME_TYPE_PLAIN);

  struct Bad { const char* name; std::size_t offset; std::uint8_t value; };
  for (auto b : {Bad{"histogram 5", 17, 5}, Bad{"weave count 7", 45, 7}, Bad{"weave card count 5", 47 + 2 * 60 + 5, 5},
                 Bad{"weave card 0x29", 47 + 2 * 60 + 7, 0x29}, Bad{"discard count 21", 229, 21},
                 Bad{"discard 0x50", 240, 0x50}, Bad{"pending card 0x0A", 290, 0x0A}}) {
    // Each case changes one byte in a copy of the accepted scene. Offset 240 is chair 0's eleventh
    // discard slot, refused although that chair's count is 0.
    Record bad = play;
    bad.U8(b.offset, b.value);
    SceneRecord untouched;
    EXPECT_EQ(ReadScene(GS_PLAYING, bad.bytes.data(), 313, untouched), ReadResult::BadContent) << b.name;
    EXPECT_EQ(untouched.index(), 0u);
  }
}

}  // namespace
}  // namespace orrick
