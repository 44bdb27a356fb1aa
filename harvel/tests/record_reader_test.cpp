/*
 * Feeds hand-built byte records to the game message and scene readers and checks the status they
 * return: Ok for a full-size record with values in range, WrongSize for a short one, OutOfRange
 * for a bad kind byte. Accepted records are read back through their structs, which ties byte
 * offsets to fields. The last test goes the other way and turns an outgoing struct into bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/testing/RecordWriter.h"
#include "harvel/protocol/Protocol.h"

namespace {

using fenrow::ReadStatus;
using tctest::Record;
using tctest::Val;

TEST(OneBieZiRecords, EveryWinLayoutIsOneByteLonger) {
  struct Case {
    std::uint16_t sub;
    std::size_t size;
  } cases[] = {{98, 69}, {102, 37}, {103, 34}, {124, 37}, {106, 191}};
  for (const auto& c : cases) {
    // One byte short of the listed size, so 36 bytes for sub command 102, which the reader must
    // refuse.
    const Record base(c.size - 1);
    EXPECT_EQ(harvel::ReadGameMessage(c.sub, base.data(), base.size()).status, ReadStatus::WrongSize) << c.sub;
  }
  // A draw of two cards with a layout whose bie zi stands for 五.
  Record send(37);
  // Offset 36 is the last of the 37 bytes and must surface as HuOffer.cbBieZiKind.
  send.U8(0, 2).Bytes(1, {0x31, 0x05}).U16(4, 1).U8(36, 4);
  const auto read = harvel::ReadGameMessage(102, send.data(), send.size());
  ASSERT_TRUE(read.Ok());
  const auto* record = read.Get<harvel::SC_SEND_CARD>();
  EXPECT_EQ(Val(record->cbCardData[0]), 0x31);
  EXPECT_EQ(Val(record->HuOffer.cbBieZiKind), 4);
  // Sizes that did not change.
  const Record out = Record(3).U16(0, 2).U8(2, 0x31);
  EXPECT_TRUE(harvel::ReadGameMessage(101, out.data(), out.size()).Ok());
}

TEST(OneBieZiRecords, PlayingScenesEndWithTheHandsBieZiKind) {
  Record opening(105);
  opening.U16(8, 0).U16(10, 0xFFFF).Fill(54, 8, 0xFF).Fill(63, 8, 0xFF).U16(71, 0xFFFF).U8(104, 4);
  const auto read = harvel::ReadGameScene(101, opening.data(), opening.size());
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(Val(read.Get<harvel::tagSceneOpening>()->cbBieZiKind), 4);
  EXPECT_EQ(harvel::ReadGameScene(101, opening.data(), 103).status, ReadStatus::WrongSize);

  // A kind that is not none or 三 五 七 would index the counts: refused.
  for (std::uint8_t bad : {0, 3, 22, 23, 0xFE}) {
    // Each round starts from a fresh copy of the accepted record, so the kind byte alone accounts
    // for the refusal.
    Record wrong = opening;
    wrong.U8(104, bad);
    EXPECT_EQ(harvel::ReadGameScene(101, wrong.data(), wrong.size()).status, ReadStatus::OutOfRange) << int(bad);
  }

  Record play(359);
  play.U16(10, 0xFFFF).U16(14, 0xFFFF).Fill(311, 8, 0xFF).Fill(320, 8, 0xFF).U8(358, 0xFF);
  ASSERT_TRUE(harvel::ReadGameScene(102, play.data(), play.size()).Ok());
  EXPECT_EQ(harvel::ReadGameScene(102, play.data(), 357).status, ReadStatus::WrongSize);
}

TEST(OneBieZiRecords, AnswersAreThreeBytes) {
  const harvel::CS_OPERATE request{{0x10, 0x07, 6}};
  EXPECT_EQ(fenrow::RecordBytes(request), (std::array<std::uint8_t, 3>{0x10, 0x07, 6}));
  EXPECT_EQ(harvel::CS_OPERATE::kSubCmd, 3);
  EXPECT_EQ(harvel::CS_OPENING_OPERATE::kSubCmd, 2);
}

}  // namespace
