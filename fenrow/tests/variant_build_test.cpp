// A variant program's dialog is the flower dialog compiled for its trait: the
// trait's title, tunes and countdowns reach the table, nothing of the base
// build's values stays behind.
#include <gtest/gtest.h>

#include "fenrow/app/GameClientDlgImpl.h"
#include "fenrow/tests/ClientHarness.h"

namespace fenrow {

// Only the program's values differ, as in the match build.
struct LongerBuild : ThreeJingBuild {
  static constexpr const char* kTitle = "Variant";
  static constexpr std::uint32_t kTunes[3] = {1008, 1009, 1010};
  static constexpr std::uint32_t kStartSeconds = 25;
  static constexpr std::uint32_t kTurnSeconds = 25;
};

template class TGameClientDlg<LongerBuild>;

namespace {

using Harness = apptest::TClientHarness<TGameClientDlg<LongerBuild>>;
constexpr WORD kMe = 1;

TEST(VariantBuild, TraitValuesReachTheDialog) {
  Harness t;
  CString title;
  t.dlg->GetWindowText(title);
  EXPECT_STREQ(title, "Variant");
  EXPECT_TRUE(t.dlg->m_nTune == 1008 || t.dlg->m_nTune == 1009 || t.dlg->m_nTune == 1010) << t.dlg->m_nTune;

  ASSERT_TRUE(t.Scene(tagSceneFree{0, INVALID_CHAIR}));
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_START_GAME);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 25u);

  TSendCard<LongerBuild> draw{};
  draw.cbCardCount = 1;
  draw.cbCardData[0] = 0x02;
  draw.wCurrentChair = kMe;
  ASSERT_TRUE(t.Send(draw));
  EXPECT_EQ(t.dlg->GetTimerID(), IDI_OPERATE);
  EXPECT_EQ(t.dlg->GetTimerLeft(), 25u);

  // With trustee on, the first tick of the longer turn already plays.
  t.dlg->SendMessage(IDM_TRUSTEE_ON, 0, 0);
  t.TakeRequests();
  t.host.RunFor(1100);
  EXPECT_EQ(t.TakeRequests(), std::vector<apptest::SentRequest>{apptest::Data(1, {0x02})});
}

}  // namespace
}  // namespace fenrow
