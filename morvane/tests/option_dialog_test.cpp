/*
 * Drives the modal option dialog against a profile file per test and checks which settings survive
 * OK and Cancel. The fixture sets the profile path before the body runs. Each test queues its
 * answer with AnswerNextModal before calling DoModal, since that callback inspects and clicks the
 * open dialog and returns the closing button. Members and stored key are compared afterwards.
 */
#include "morvane/controls/Options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "morvane/tests/Fixture.h"

namespace morvane::test {
namespace {

using mahjong::COptionDialog;
using mahjong::IDC_BACK_MUSIC;
using mahjong::IDC_ENABLE_SOUND;

// Each case reads and writes a profile of its own, absent at the start.
class OptionDialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    profile = ::testing::TempDir() + "morvane_option_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
    std::remove(profile.c_str());
    wnd::SetProfilePath(profile);
  }
  void TearDown() override {
    wnd::SetProfilePath("");
    std::remove(profile.c_str());
    ControlsTest::TearDown();
  }
  std::string profile;
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  void ClickBox(HWND dialog, int id) {
    host->Click(GetDlgItem(dialog, id), 3, 3);
    host->Pump();
  }
  // The default of -1 is neither 0 nor 1, so an absent key can be told from a stored off.
  int Stored(int absent = -1) { return AfxGetApp()->GetProfileInt("GlobalOptionBG", "PlayNativeBGSound", absent); }
};

TEST_F(OptionDialogTest, OkStoresTheMusicEvenWhenTheKeyWasAbsent) {
  ASSERT_EQ(Stored(), -1);
  COptionDialog dlg(kMorvaneOptions);
  dlg.m_bEnableSound = 1;
  dlg.m_nBackMusic = 1;
  host->AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Checked(d, IDC_ENABLE_SOUND));
    EXPECT_TRUE(Checked(d, IDC_BACK_MUSIC));
    EXPECT_EQ(GetDlgItem(d, mahjong::IDC_MANDARIN), nullptr);
    // The box opens checked, so one click turns it off: the member goes from 1 to 0 and 0 is
    // stored.
    ClickBox(d, IDC_BACK_MUSIC);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nBackMusic, 0);
  EXPECT_EQ(dlg.m_bEnableSound, 1);
  EXPECT_EQ(Stored(), 0);
}

TEST_F(OptionDialogTest, CancelChangesNothingAndSoundOffOpensUnchecked) {
  AfxGetApp()->WriteProfileInt("GlobalOptionBG", "PlayNativeBGSound", 1);
  COptionDialog dlg(kMorvaneOptions);
  dlg.m_bEnableSound = 0;
  dlg.m_nBackMusic = 1;
  host->AnswerNextModal([&](HWND d) {
    EXPECT_FALSE(Checked(d, IDC_ENABLE_SOUND));
    ClickBox(d, IDC_ENABLE_SOUND);
    ClickBox(d, IDC_BACK_MUSIC);
    EXPECT_TRUE(Checked(d, IDC_ENABLE_SOUND));
    return IDCANCEL;
  });
  // Both boxes were flipped before cancelling, so the unchanged members and key show that the
  // clicks were dropped.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_bEnableSound, 0);
  EXPECT_EQ(dlg.m_nBackMusic, 1);
  EXPECT_EQ(Stored(), 1);
}

}  // namespace
}  // namespace morvane::test
