/*
 * Feeds messages to a game record and reads them back by index. Each accepted event is stored in a
 * list for its kind and also adds a timeline item holding that kind and the position in its list,
 * so the timeline alone gives the order of play. The game end is the exception, with one slot that
 * a later message overwrites.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "morvane/rules/GameRecord.h"
#include "morvane/tests/RecordTestSupport.h"

namespace {

using namespace morvane;
using recordtest::Bytes;

TEST(GameRecord, EveryEventGetsOneTimelineItemInOrder) {
  CGameRecord record;
  recordtest::FillRecord(record);
  // The index counts within a kind, not along the timeline: the second send card is item 4 but has
  // index 1.
  const std::pair<uint32_t, uint32_t> want[] = {
      {TIMELINE_SEND_CARD, 0}, {TIMELINE_OUT_CARD, 0}, {TIMELINE_OPERATE, 0},
      {TIMELINE_HU, 0},        {TIMELINE_SEND_CARD, 1}, {TIMELINE_GAME_END, 0}};
  ASSERT_EQ(record.GetTimelineCount(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    tagTimelineItem item;
    ASSERT_TRUE(record.GetTimelineItem(i, item));
    // Unary plus passes gtest a copied value, since it takes arguments by reference and a packed
    // field can't be bound to one.
    EXPECT_EQ(+item.dwKind, want[i].first);
    EXPECT_EQ(+item.dwIndex, want[i].second);
  }
  tagSendCardItem send;
  ASSERT_TRUE(record.GetSendCard(0, send));
  EXPECT_EQ(send.cbTile, 0x15);
  EXPECT_EQ(send.cbActionMask, 0x48);
  EXPECT_EQ(+send.wCurrentUser, 2);
  EXPECT_EQ(send.cbWallEnd, 1);
  EXPECT_FALSE(record.GetSendCard(2, send));
  tagHuRecord hu;
  EXPECT_FALSE(record.GetHu(1, hu));
}

TEST(GameRecord, TwoGameEndsKeepTheSecondAndTwoTimelineItems) {
  CGameRecord record;
  std::vector<uint8_t> end(GAME_END_MESSAGE_SIZE, 0);
  record.SetGameEnd(end);
  // The low byte of a little-endian score is enough to tell the second message from the all-zero
  // first.
  end[16] = 42;  // chair 0's score
  record.SetGameEnd(end);
  record.SetGameEnd(std::vector<uint8_t>(100, 7));  // too short: ignored
  record.AddHu(std::vector<uint8_t>(465, 0));       // wrong size: ignored
  ASSERT_EQ(record.GetTimelineCount(), 2u);
  tagTimelineItem item;
  record.GetTimelineItem(1, item);
  EXPECT_EQ(+item.dwKind, TIMELINE_GAME_END);
  // Both timeline items point at index 0, so the earlier one now leads to the second message's
  // data too.
  EXPECT_EQ(+item.dwIndex, 0u);
  tagGameEndRecord kept;
  record.GetGameEnd(kept);
  EXPECT_EQ(+kept.lScore[0], 42);
  EXPECT_EQ(record.GetHuCount(), 0u);
}

TEST(GameRecord, UserNameCutTo31BytesOnACharacterBoundary) {
  CGameRecord record;
  tagRecordUser user{};
  std::memset(user.szName, 'x', sizeof user.szName);  // no terminator at all
  record.SetUser(1, &user);
  EXPECT_EQ(std::strlen(record.GetUser(1)->szName), 31u);
  // 30 ASCII bytes then a two-byte GBK character: the character does not fit.
  std::memset(user.szName, 0, sizeof user.szName);
  std::memset(user.szName, 'y', 30);
  // The pair fills bytes 30 and 31. A plain cut at 31 would keep the lead byte alone, so the whole
  // character goes and 30 bytes remain.
  user.szName[30] = '\xd5', user.szName[31] = '\xc5';
  record.SetUser(2, &user);
  EXPECT_EQ(std::strlen(record.GetUser(2)->szName), 30u);
  record.SetUser(3, nullptr);
  // Seat 7 is out of range: the call stores nothing and the lookup returns null, whereas the null
  // user above leaves seat 3 empty but readable.
  record.SetUser(7, &user);
  EXPECT_EQ(record.GetUser(3)->szName[0], 0);
  EXPECT_EQ(record.GetUser(7), nullptr);
}

TEST(GameRecord, ResetEmptiesEverything) {
  CGameRecord record;
  recordtest::FillRecord(record);
  record.Reset();
  EXPECT_EQ(record.GetTimelineCount(), 0u);
  EXPECT_EQ(record.GetSendCardCount() + record.GetOutCardCount() + record.GetOperateCount() + record.GetHuCount(), 0u);
  EXPECT_EQ(+record.Header().lBaseScore, 0);
  EXPECT_EQ(record.GetUser(0)->wChairID, 0);
}

}  // namespace
