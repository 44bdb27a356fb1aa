#include "keswin/controls/OptionDialog.h"

#include <gtest/gtest.h>

#include "keswin/tests/Fixture.h"

namespace keswin::test {
namespace {

class OptionDialogTest : public ControlsTest {
 protected:
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  void ClickBox(HWND dialog, int id) {
    host->Click(GetDlgItem(dialog, id), 3, 3);
    host->Pump();
  }
};

TEST_F(OptionDialogTest, SoundOffDisablesTheVoicesAndClearsThemOnOk) {
  COptionDialog dlg;
  dlg.m_bEnableSound = 0;
  dlg.m_bLocalism = 1;
  dlg.m_bMandarin = 1;
  dlg.m_bDialect = 0;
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
  EXPECT_EQ(dlg.m_bEnableSound, 0);
  EXPECT_EQ(dlg.m_bLocalism, 0);
  EXPECT_EQ(dlg.m_bMandarin, 0);
  EXPECT_EQ(dlg.m_bDialect, 0);
}

TEST_F(OptionDialogTest, VoiceBoxesExcludeEachOther) {
  COptionDialog dlg;
  dlg.m_bAllowLookon = 1;
  host->AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Checked(d, IDC_ALLOW_LOOKON));
    EXPECT_TRUE(Checked(d, IDC_DIALECT));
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

TEST_F(OptionDialogTest, NoVoiceChosenFallsBackPerBuild) {
  const struct {
    ClientBuild build;
    BYTE mandarin, dialect;
  } cases[] = {{ClientBuild::Keswin, 0, 1}, {ClientBuild::Lorrum, 1, 0}};
  for (const auto& c : cases) {
    COptionDialog dlg(c.build);
    dlg.m_bLocalism = 1;
    host->AnswerNextModal([&](HWND d) {
      CheckDlgButton(d, IDC_MANDARIN, BST_UNCHECKED);
      CheckDlgButton(d, IDC_DIALECT, BST_UNCHECKED);
      return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bMandarin, c.mandarin);
    EXPECT_EQ(dlg.m_bDialect, c.dialect);
    EXPECT_EQ(dlg.m_bLocalism, 1);  // passed through while sound is on
  }
}

TEST_F(OptionDialogTest, CancelChangesNothing) {
  COptionDialog dlg(ClientBuild::Lorrum);
  EXPECT_EQ(dlg.m_bMandarin, 1);
  EXPECT_EQ(dlg.m_bDialect, 0);
  host->AnswerNextModal([&](HWND d) {
    char label[32] = {};
    GetWindowText(GetDlgItem(d, IDC_DIALECT), label, sizeof(label));
    EXPECT_STREQ(label, "Dunmere话");
    ClickBox(d, IDC_ENABLE_SOUND);
    ClickBox(d, IDC_DIALECT);
    return IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_bEnableSound, 1);
  EXPECT_EQ(dlg.m_bMandarin, 1);
  EXPECT_EQ(dlg.m_bDialect, 0);
}

}  // namespace
}  // namespace keswin::test
