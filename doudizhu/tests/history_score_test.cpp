/*
 * Checks that a new score replaces the turn score and adds to the total, that chairs are kept
 * apart, and that clearing and resetting return them to zero.
 */
#include "doudizhu/rules/HistoryScore.h"

#include <gtest/gtest.h>

namespace doudizhu {
namespace {

TEST(HistoryScore, AddsPerChairAndIgnoresChairThree) {
    CHistoryScore history;
    history.AddScore(1, 6);
    history.AddScore(1, -3);
    history.AddScore(2, 5);
    // Chair 3 is the first one out of range. Both calls must leave the real chairs alone, and
    // chair 2 still holds its 5 further down.
    history.AddScore(3, 100);
    history.ClearChair(3);
    ASSERT_NE(history.GetHistoryScore(1), nullptr);
    EXPECT_EQ(history.GetHistoryScore(1)->lTurnScore, -3);
    EXPECT_EQ(history.GetHistoryScore(1)->lCollectScore, 3);
    EXPECT_EQ(history.GetHistoryScore(0)->lCollectScore, 0);
    EXPECT_EQ(history.GetHistoryScore(3), nullptr);
    EXPECT_EQ(history.GetHistoryScore(0xFFFF), nullptr);

    history.ClearChair(1);
    EXPECT_EQ(history.GetHistoryScore(1)->lTurnScore, 0);
    EXPECT_EQ(history.GetHistoryScore(1)->lCollectScore, 0);
    EXPECT_EQ(history.GetHistoryScore(2)->lCollectScore, 5);
    EXPECT_EQ(history.ResetData(), 0);
    EXPECT_EQ(history.GetHistoryScore(2)->lCollectScore, 0);
}

TEST(HistoryScore, KeepsSixtyFourBitScores) {
    CHistoryScore history;
    // 2^40 does not fit 32 bits, so a narrower field or sum would lose it.
    const int64_t big = int64_t(1) << 40;
    history.AddScore(0, big);
    history.AddScore(0, big + 7);
    EXPECT_EQ(history.GetHistoryScore(0)->lTurnScore, big + 7);
    EXPECT_EQ(history.GetHistoryScore(0)->lCollectScore, 2 * big + 7);
    history.AddScore(2, -5'000'000'000);
    EXPECT_EQ(history.GetHistoryScore(2)->lCollectScore, -5'000'000'000);
}

}  // namespace
}  // namespace doudizhu
