/*
 * Checks the title given for a score, and how the global options are read from and written to a
 * profile, using a map-backed profile in place of stored settings.
 */
#include "lindrel/rules/GlobalOptions.h"
#include "lindrel/rules/LevelTitle.h"

#include <gtest/gtest.h>

#include <climits>

namespace lindrel {
namespace {

// Scores on both sides of a limit pin it down: 49 and 50, 199 and 200, or 59999 and 60000 give
// different titles. Negative scores share the lowest title, and values beyond 32 bits keep the
// highest.
TEST(LindrelLevelTitle, Thresholds) {
  struct Case { int64_t score; const char* title; };
  const Case cases[] = {
      {INT64_MIN, "龙蛋"}, {-1, "龙蛋"},          {0, "初生龙"},        {49, "初生龙"},      {50, "雏龙"},
      {199, "幼龙"},       {200, "鸭嘴龙"},       {799, "双棘龙"},      {1200, "雷龙"},      {2999, "甲龙"},
      {3000, "角龙"},      {5000, "剑龙"},        {12000, "霸王龙"},    {11999, "黄金龙"},   {15000, "北海冥龙"},
      {18000, "南海狂龙"}, {39999, "西海魔龙"},   {59999, "东海神龙"},  {60000, "中华圣龙"},
      {int64_t{1} << 40, "中华圣龙"}, {INT64_MAX, "中华圣龙"},
  };
  for (const Case& c : cases) EXPECT_STREQ(GetLevelTitle(c.score), c.title) << c.score;
}

TEST(LindrelGlobalOptions, MissingSectionGivesZerosAndSaveWritesAllKeys) {
  CMapProfile profile;
  // The same key in another section must not be picked up.
  profile.SetInt("Other", "ChatTX", 77);
  CGlobalOptions options;
  options.Load(profile);
  EXPECT_FALSE(options.m_bShowInOutMessage);
  for (uint32_t value : {options.m_crChatTX, options.m_crMsgName, options.m_crMsgNormal, options.m_crMsgSysHead,
                         options.m_crMsgSysString})
    EXPECT_EQ(value, 0u);

  options.Save(profile);
  for (const char* key : {"ShowInOutMessage", "ChatTX", "MsgName", "MsgNormal", "MsgSysHead", "MsgSysString"}) {
    EXPECT_TRUE(profile.Has("GlobalOption", key)) << key;
    // The fallback -1 differs from the expected 0, so a missing key can't pass as a stored zero.
    EXPECT_EQ(profile.GetInt("GlobalOption", key, -1), 0) << key;
  }
}

TEST(LindrelGlobalOptions, RoundTripAndDefaults) {
  CMapProfile profile;
  // Any nonzero number loads as true, and saving writes it back as 1, not 5.
  profile.SetInt("GlobalOption", "ShowInOutMessage", 5);
  profile.SetInt("GlobalOption", "MsgName", 0x00FF8000);
  CGlobalOptions options;
  options.m_crMsgNormal = 0x123456;  // no key: the current value stays
  options.Load(profile);
  EXPECT_TRUE(options.m_bShowInOutMessage);
  EXPECT_EQ(options.m_crMsgName, 0x00FF8000u);
  EXPECT_EQ(options.m_crMsgNormal, 0x123456u);

  options.m_crChatTX = 0x00FFFFFF;
  options.Save(profile);
  EXPECT_EQ(profile.GetInt("GlobalOption", "ShowInOutMessage", -1), 1);
  // A fresh object holds none of the earlier values, so what it shows came through the profile.
  CGlobalOptions reloaded;
  reloaded.Load(profile);
  EXPECT_TRUE(reloaded.m_bShowInOutMessage);
  EXPECT_EQ(reloaded.m_crChatTX, 0x00FFFFFFu);
  EXPECT_EQ(reloaded.m_crMsgName, 0x00FF8000u);
  EXPECT_EQ(reloaded.m_crMsgNormal, 0x123456u);
}

}  // namespace
}  // namespace lindrel
