/*
 * Drives the option dialog through its real controls and checks which settings reach the dialog
 * object. Each case sets members, queues a callback with AnswerNextModal, and then calls DoModal;
 * the callback works on the open window and its return value ends the dialog. The callback must be
 * queued before DoModal, and the members are compared after it returns, because OK stores the
 * choices and Cancel leaves them as they were.
 */
#include "keswin/controls/Options.h"

#include <gtest/gtest.h>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

// Every case runs for Keswin's and Lorrum's dialog.
class OptionDialogTest : public ControlsTest, public ::testing::WithParamInterface<const OptionBuild*> {
 protected:
  // Refers to the parameter object itself, so the cases can tell the builds apart by comparing its
  // address with kKeswinOptions.
  const OptionBuild& build = *GetParam();
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  // The click lands 3 pixels inside the box, and the messages are pumped before returning so that
  // the dialog has reacted when the caller looks at the controls.
  void ClickBox(HWND dialog, int id) {
    host->Click(GetDlgItem(dialog, id), 3, 3);
    host->Pump();
  }
};

INSTANTIATE_TEST_SUITE_P(Builds, OptionDialogTest, ::testing::Values(&kKeswinOptions, &kLorrumOptions),
                         [](const auto& info) { return info.param == &kKeswinOptions ? "Keswin" : "Lorrum"; });

TEST_P(OptionDialogTest, SoundOffDisablesTheVoicesAndClearsThemOnOk) {
  COptionDialog dlg(build);
  dlg.m_bEnableSound = 0;
  dlg.m_bLocalism = 1;
  dlg.m_bMandarin = 1;
  dlg.m_bDialect = 0;
  // Set inside the callback: without it the case could pass its member checks although the
  // expectations on the window never ran.
  bool seen = false;
  host->AnswerNextModal([&](HWND d) {
    seen = true;
    char caption[64] = {};
    GetWindowText(d, caption, sizeof(caption));
    EXPECT_STREQ(caption, "游戏配置");
    EXPECT_FALSE(Checked(d, IDC_ENABLE_SOUND));
    EXPECT_FALSE(Enabled(d, IDC_MANDARIN));
    EXPECT_FALSE(Enabled(d, IDC_DIALECT));
    EXPECT_TRUE(Checked(d, IDC_MANDARIN));
    // Sound on enables them with their checks; off again, and OK.
    ClickBox(d, IDC_ENABLE_SOUND);
    EXPECT_TRUE(Enabled(d, IDC_MANDARIN));
    EXPECT_TRUE(Checked(d, IDC_MANDARIN));
    ClickBox(d, IDC_ENABLE_SOUND);
    EXPECT_FALSE(Enabled(d, IDC_DIALECT));
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(seen);
  // With sound off, OK stores 0 for all three voice settings, even for m_bLocalism and
  // m_bMandarin, which started at 1. Disabling the boxes alone keeps their checks, as seen above.
  EXPECT_EQ(dlg.m_bEnableSound, 0);
  EXPECT_EQ(dlg.m_bLocalism, 0);
  EXPECT_EQ(dlg.m_bMandarin, 0);
  EXPECT_EQ(dlg.m_bDialect, 0);
}

TEST_P(OptionDialogTest, VoiceBoxesExcludeEachOther) {
  COptionDialog dlg(build);
  dlg.m_bAllowLookon = 1;
  host->AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Checked(d, IDC_ALLOW_LOOKON));
    // The voice chosen at construction.
    EXPECT_EQ(Checked(d, IDC_DIALECT), build.dialect == 1);
    // Dialect wins when a build sets both flags, so Mandarin is expected only where dialect is 0.
    EXPECT_EQ(Checked(d, IDC_MANDARIN), build.dialect == 0 && build.mandarin == 1);
    ClickBox(d, IDC_DIALECT);
    ClickBox(d, IDC_MANDARIN);
    EXPECT_TRUE(Checked(d, IDC_MANDARIN));
    EXPECT_FALSE(Checked(d, IDC_DIALECT));
    ClickBox(d, IDC_DIALECT);
    EXPECT_FALSE(Checked(d, IDC_MANDARIN));
    ClickBox(d, IDC_DIALECT);  // unchecking leaves both unchecked
    EXPECT_FALSE(Checked(d, IDC_MANDARIN));
    EXPECT_FALSE(Checked(d, IDC_DIALECT));
    ClickBox(d, IDC_MANDARIN);
    ClickBox(d, IDC_ALLOW_LOOKON);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bEnableSound, 1);
  EXPECT_EQ(dlg.m_bAllowLookon, 0);
  EXPECT_EQ(dlg.m_bMandarin, 1);
  EXPECT_EQ(dlg.m_bDialect, 0);
}

// Sound on and no voice checked: Keswin takes its dialect, Lorrum Mandarin.
TEST_P(OptionDialogTest, NoVoiceChosenFallsBackPerBuild) {
  COptionDialog dlg(build);
  dlg.m_bLocalism = 1;
  host->AnswerNextModal([&](HWND d) {
    // CheckDlgButton sets the state without a click notification, so both boxes end up empty
    // without running the dialog's click handling.
    CheckDlgButton(d, IDC_MANDARIN, BST_UNCHECKED);
    CheckDlgButton(d, IDC_DIALECT, BST_UNCHECKED);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const bool keswin = &build == &kKeswinOptions;
  EXPECT_EQ(dlg.m_bMandarin, keswin ? 0 : 1);
  EXPECT_EQ(dlg.m_bDialect, keswin ? 1 : 0);
  EXPECT_EQ(dlg.m_bLocalism, 1);  // passed through while sound is on
}

TEST_P(OptionDialogTest, CancelChangesNothing) {
  COptionDialog dlg(build);
  const bool keswin = &build == &kKeswinOptions;
  EXPECT_EQ(dlg.m_bMandarin, keswin ? 0 : 1);
  EXPECT_EQ(dlg.m_bDialect, keswin ? 1 : 0);
  host->AnswerNextModal([&](HWND d) {
    char label[32] = {};
    GetWindowText(GetDlgItem(d, IDC_DIALECT), label, sizeof(label));
    EXPECT_STREQ(label, keswin ? "Brenvik话" : "Dunmere话");
    // Both clicks change only the controls; the values checked after IDCANCEL must be those from
    // construction.
    ClickBox(d, IDC_ENABLE_SOUND);
    ClickBox(d, IDC_DIALECT);
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_bEnableSound, 1);
  EXPECT_EQ(dlg.m_bMandarin, keswin ? 0 : 1);
  EXPECT_EQ(dlg.m_bDialect, keswin ? 1 : 0);
}

}  // namespace
}  // namespace keswin::test
