// The option dialog and the game-end panel.
#include <gtest/gtest.h>

#include "joskar/app/OptionDialog.h"
#include "joskar/app/ScoreView.h"
#include "joskar/tests/Fixture.h"

namespace joskar::test {
namespace {

// Drives the option dialog and the score panel through windows hosted by ControlsTest. The dialog
// tests queue a callback that clicks boxes inside DoModal, then read the dialog's members once it
// has closed, so AnswerNextModal has to come before DoModal. The panel tests fill the rows through
// SetResult and compare the getters and the drawn pixels with what was stored.
class OptionDialogTest : public ControlsTest {
 protected:
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
  void ClickBox(HWND dialog, int id) {
    host->Click(GetDlgItem(dialog, id), 3, 3);
    host->Pump();
  }
};

TEST_F(OptionDialogTest, SoundOffClearsBothVoicesWhateverTheirBoxes) {
  COptionDialog dlg;
  dlg.m_bDialect = true;
  host->AnswerNextModal([&](HWND d) {
    EXPECT_TRUE(Enabled(d, IDC_DIALECT));
    EXPECT_TRUE(Checked(d, IDC_DIALECT));
    ClickBox(d, IDC_ENABLE_SOUND);
    EXPECT_FALSE(Enabled(d, IDC_DIALECT));
    EXPECT_FALSE(Enabled(d, IDC_MANDARIN));
    EXPECT_TRUE(Checked(d, IDC_DIALECT));  // still shown checked
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bEnableSound, 0);
  // The dialect box was still checked when OK was pressed, so this false shows that a cleared
  // sound box overrides the voice boxes on the way out.
  EXPECT_FALSE(dlg.m_bDialect);
  EXPECT_FALSE(dlg.m_bMandarin);
}

TEST_F(OptionDialogTest, TheVoicesExcludeEachOtherAndTheOtherBoxesReadBack) {
  COptionDialog dlg;
  dlg.m_bDeasilOrder = false;
  dlg.m_bBackMusic = true;
  host->AnswerNextModal([&](HWND d) {
    char caption[64] = {};
    GetWindowText(d, caption, sizeof(caption));
    EXPECT_STREQ(caption, "游戏配置");
    EXPECT_FALSE(Checked(d, IDC_DEASIL_ORDER));
    EXPECT_TRUE(Checked(d, IDC_BACK_MUSIC));
    ClickBox(d, IDC_MANDARIN);
    EXPECT_TRUE(Checked(d, IDC_MANDARIN));
    EXPECT_FALSE(Checked(d, IDC_DIALECT));
    ClickBox(d, IDC_DIALECT);
    EXPECT_FALSE(Checked(d, IDC_MANDARIN));
    ClickBox(d, IDC_MANDARIN);
    ClickBox(d, IDC_DEASIL_ORDER);
    ClickBox(d, IDC_BACK_MUSIC);
    ClickBox(d, IDC_ALLOW_LOOKON);
    return IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bMandarin);
  EXPECT_FALSE(dlg.m_bDialect);
  EXPECT_TRUE(dlg.m_bDeasilOrder);
  EXPECT_FALSE(dlg.m_bBackMusic);
  EXPECT_TRUE(dlg.m_bAllowLookon);
}

TEST_F(OptionDialogTest, ACardSpaceOutsideTheListOpensAsTwenty) {
  // 9 and 26 come back as 20 while 15 stays 15, which covers a replaced value on either side and a
  // kept one.
  for (int stored : {9, 26, 15}) {
    COptionDialog dlg;
    dlg.m_nCardSpace = stored;
    int shown = 0;
    host->AnswerNextModal([&](HWND d) {
      auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(d, IDC_CARD_SPACE)));
      EXPECT_EQ(combo->GetCount(), 16);
      shown = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
      return IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, stored == 15 ? 15 : 20) << stored;
    // The replacement is also stored: OK without touching the list turns a 9 into 20.
    EXPECT_EQ(dlg.m_nCardSpace, shown) << stored;
  }
}

class ScoreViewTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(panel.CreatePanel(&main));
    panel.ShowWindow(SW_SHOW);
  }
  void Fill(const char* name0, std::int64_t score0) {
    const BYTE bytes[3] = {1, 2, 1};
    const std::int32_t values[5] = {10, 3, 2, 1, 0};
    panel.SetResult(0, name0, score0, bytes, values, 12, -40);
    panel.SetResult(1, "乙", -5, bytes, values, 12, -40);
    panel.SetResult(2, "丙", 5, bytes, values, 12, -40);
    panel.SetResult(3, "丁", 99, bytes, values, 12, -40);  // ignored
  }
  CScoreView panel;
};

TEST_F(ScoreViewTest, ANegativeScoreShowsTheLostCellAndZeroTheWonCell) {
  Fill("甲", 0);
  EXPECT_EQ(panel.WinLoseCell(0), 0);
  EXPECT_EQ(panel.WinLoseCell(1), 1);
  EXPECT_EQ(panel.WinLoseCell(2), 0);
  // Fill passed 99 for index 3, so a 0 here proves that the call beyond the third row left nothing
  // behind.
  EXPECT_EQ(panel.Score(3), 0);
  // The cells as drawn: the won plate is red, the lost one grey.
  const auto shot = Shot(panel);
  // One fixed spot per row, 16 pixels left of the column's middle and 10 below the row's top; only
  // row 1, with its score of -5, may show the grey.
  const int x = (CScoreView::kMarkLeft + CScoreView::kMarkRight) / 2 - 16;
  for (int row = 0; row < 3; ++row) {
    const int y = CScoreView::kFirstRow + CScoreView::kRowGap * row + 10;
    EXPECT_EQ(shot->Pixel(x, y), row == 1 ? RGB(0x50, 0x50, 0x50) : RGB(0xD0, 0x30, 0x20)) << row;
  }
}

TEST_F(ScoreViewTest, ALongNameIsCutWithinItsColumn) {
  // Twenty characters need 40 bytes of GBK. Fifteen take 30, and the 31st byte cannot hold half a
  // character; read back as UTF-8 they are 3 bytes each, hence 45.
  Fill("一个名字非常非常长的玩家甲乙丙丁戊己庚辛", 10);
  // The name's field keeps 31 bytes of GBK: fifteen characters.
  EXPECT_EQ(std::string(panel.Name(0)).size(), 15u * 3);
  const auto shot = Shot(panel);
  const int y0 = CScoreView::kFirstRow, y1 = y0 + 20;
  const auto ink = [&](int x, int y) { return GetGValue(shot->Pixel(x, y)) > 150; };  // the plate is dark
  int inside = 0, beyond = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = CScoreView::kNameLeft; x < CScoreView::kNameRight; ++x) inside += ink(x, y);
    for (int x = CScoreView::kNameRight; x < CScoreView::kNameRight + 10; ++x) beyond += ink(x, y);
  }
  // Without this lower bound the zero below would also hold for a name that was not drawn.
  EXPECT_GT(inside, 50);
  EXPECT_EQ(beyond, 0);
}

TEST_F(ScoreViewTest, APressOnThePanelDragsIt) {
  CRect before;
  panel.GetWindowRect(&before);
  host->MouseDown(panel.GetSafeHwnd(), 100, 100);
  host->MouseMove(panel.GetSafeHwnd(), 140, 130);
  host->MouseUp(panel.GetSafeHwnd(), 140, 130);
  host->Pump();
  CRect after;
  panel.GetWindowRect(&after);
  // The window moves by the pointer's path, 140 - 100 and 130 - 100, wherever inside the panel the
  // press began.
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(40, 30));
}

}  // namespace
}  // namespace joskar::test
