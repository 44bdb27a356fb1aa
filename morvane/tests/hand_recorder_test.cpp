/*
 * Plays a scripted hand into a recorder and checks what is kept, what the seat queries answer and
 * when a file is written. The recording switch decides whether the moves are stored; header, users
 * and game end are kept either way. Starting a hand clears the previous one, so a recorder can be
 * reused without a separate reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "morvane/rules/HandRecorder.h"
#include "morvane/tests/RecordTestSupport.h"

namespace {

using namespace morvane;
using recordtest::Bytes;

tagRecordUser User(uint16_t chair, const char* name) {
  tagRecordUser user{};
  user.wChairID = chair;
  std::snprintf(user.szName, sizeof user.szName, "%s", name);
  user.dwLevel = 7;
  user.wFaceID = 3;
  return user;
}

// One hand's messages in the order the server sends them.
void PlayHand(CHandRecorder& recorder) {
  recorder.RecordHandStart(5, 2, 100);
  recorder.RecordExchangeCode(3);
  recorder.RecordGameStart(1000, 1);
  const tagRecordUser east = User(1, "\xb6\xab");  // GBK for a one-character name
  // Seat 2 is given to chair 1 so that seat and chair numbers differ and a mix-up of the two
  // shows.
  recorder.RecordUser(2, &east);
  recorder.RecordSendCard(0, 0, 0x11, 1);
  recorder.RecordOutCard(1, 0x11);
  recorder.RecordOperate(0x08, 0x11, 2, 1);
  recorder.RecordHu(std::vector<uint8_t>(sizeof(tagHuRecord), 0));
  recorder.RecordGameEnd(std::vector<uint8_t>(GAME_END_MESSAGE_SIZE, 0));
}

TEST(HandRecorder, RecordingOffKeepsHeaderUsersAndGameEndOnly) {
  CHandRecorder recorder;
  PlayHand(recorder);
  const CGameRecord& record = recorder.Record();
  EXPECT_EQ(+record.Header().dwGameType, 1000u);
  EXPECT_EQ(+record.Header().wExchangeCode, 3);
  EXPECT_EQ(record.Header().cbDieA, 5);
  ASSERT_EQ(record.GetTimelineCount(), 1u);
  tagTimelineItem item;
  record.GetTimelineItem(0, item);
  EXPECT_EQ(+item.dwKind, TIMELINE_GAME_END);
  EXPECT_EQ(record.GetSendCardCount() + record.GetOutCardCount() + record.GetOperateCount() + record.GetHuCount(), 0u);

  recorder.Init(true, "/nonexistent");
  PlayHand(recorder);
  // Send, out, operate, hu and game end make five; a leftover game end from the first hand would
  // make six.
  EXPECT_EQ(recorder.Record().GetTimelineCount(), 5u);  // the hand start emptied the first hand
}

TEST(HandRecorder, SeatQueries) {
  CHandRecorder recorder;
  PlayHand(recorder);
  EXPECT_EQ(recorder.GetSeatName(2), "\xe4\xb8\x9c");  // as UTF-8
  EXPECT_EQ(recorder.GetSeatLevel(2), 7u);
  EXPECT_EQ(recorder.GetSeatFace(2), 3);
  // Seats out of range get defaults, not an error: an empty name, level 1 and face 1.
  EXPECT_EQ(recorder.GetSeatName(4), "");
  EXPECT_EQ(recorder.GetSeatLevel(4), 1u);
  EXPECT_EQ(recorder.GetSeatFace(9), 1);
  EXPECT_EQ(recorder.FindSeatOfChair(1), 2);
  EXPECT_EQ(recorder.FindSeatOfChair(0), 0);  // empty seats hold chair 0
  // No seat holds chair 3, unlike chair 0, which several empty seats share and whose lowest seat
  // is returned.
  EXPECT_EQ(recorder.FindSeatOfChair(3), NO_SEAT);
}

TEST(HandRecorder, SavesOnlyWhileRecordingAndLoadTurnsRecordingOn) {
  recordtest::TempFolder folder;
  CHandRecorder recorder;
  recorder.Init(false, folder.path());
  PlayHand(recorder);
  const RecordTime time{2024, 1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(recorder.SaveRecord("Morvane - T1", time));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Record"));
  recorder.SetRecording(true);
  // The switch does not bring back moves already dropped, so the hand is played again before
  // saving.
  PlayHand(recorder);
  ASSERT_TRUE(recorder.SaveRecord("Morvane - T1", time));
  // The same folder, title and time give the path SaveRecord wrote to.
  const auto file = MakeRecordPath(folder.path(), "Morvane - T1", time).file;

  CHandRecorder replay;
  ASSERT_TRUE(replay.LoadRecord(file.string()));
  // Init was never called on this recorder, so the recording state comes from the load alone.
  EXPECT_TRUE(replay.IsRecording());
  EXPECT_EQ(replay.Record().GetTimelineCount(), 5u);
  EXPECT_EQ(replay.FindSeatOfChair(1), 2);
}

}  // namespace
