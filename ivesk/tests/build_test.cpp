/*
 * Checks that the match build keeps the base build's deck, record sizes and weave scoring, and
 * that its reader accepts a record only at its exact size. The static_asserts stop the compile on
 * a mismatch.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ivesk/protocol/Protocol.h"
#include "ivesk/rules/Build.h"

namespace {

using ivesk::MatchBuild;

TEST(MatchBuild, RulesAndRecordsAreTheBaseBuilds) {
  static_assert(ivesk::CGameRules::Deck() == fenrow::CGameRules::Deck());
  static_assert(sizeof(fenrow::TGameStart<MatchBuild>) == 68);
  static_assert(sizeof(fenrow::TScenePlay<MatchBuild>) == 357);
  const fenrow::tagWeaveItem five{4, 0x01, 1, 0, 0};
  EXPECT_EQ(ivesk::CGameRules::GetWeaveHuCount(five), 6);

  // A claim offer of the base size is read; one byte more is refused.
  std::vector<std::uint8_t> notify(33, 0);
  notify[2] = 0x01;
  notify[3] = 0x03;
  EXPECT_TRUE(ivesk::ReadGameMessage(103, notify.data(), notify.size()).Ok());
  notify.push_back(0);
  EXPECT_EQ(ivesk::ReadGameMessage(103, notify.data(), notify.size()).status, fenrow::ReadStatus::WrongSize);
  // The same 34 bytes, now read as a scene, are refused for their size too.
  EXPECT_EQ(ivesk::ReadGameScene(101, notify.data(), notify.size()).status, fenrow::ReadStatus::WrongSize);
}

}  // namespace
