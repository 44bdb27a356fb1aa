#include "mabrel/controls/Options.h"

#include <gtest/gtest.h>

#include "mabrel/tests/Fixture.h"

namespace mabrel::test {
namespace {

using mahjong::COptionDialog;
using mahjong::IDC_ENABLE_SOUND;

class OptionDialogTest : public ControlsTest {
 protected:
  bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
  void ClickBox(HWND dialog, int id) {
    host->Click(GetDlgItem(dialog, id), 3, 3);
    host->Pump();
  }
};

// One check box: it opens with the sound flag and OK takes it back; Cancel
// after a change keeps the flag; the dialog has no other box.
TEST_F(OptionDialogTest, OkAndCancelOverTheSoundFlag) {
  const struct {
    BYTE sound;
    int answer;
    BYTE after;
  } cases[] = {{1, IDOK, 0}, {0, IDOK, 1}, {1, IDCANCEL, 1}, {0, IDCANCEL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "sound " << int(c.sound) << " answer " << c.answer);
    COptionDialog dlg(kMabrelOptions);
    EXPECT_EQ(dlg.m_bEnableSound, 1);
    dlg.m_bEnableSound = c.sound;
    bool seen = false;
    host->AnswerNextModal([&](HWND d) {
      seen = true;
      char caption[64] = {};
      GetWindowText(d, caption, sizeof caption);
      EXPECT_STREQ(caption, "游戏配置");
      EXPECT_EQ(Checked(d, IDC_ENABLE_SOUND), c.sound == 1);
      for (int other : {mahjong::IDC_ALLOW_LOOKON, mahjong::IDC_MANDARIN, mahjong::IDC_DIALECT})
        EXPECT_EQ(GetDlgItem(d, other), nullptr) << other;
      ClickBox(d, IDC_ENABLE_SOUND);
      return c.answer;
    });
    EXPECT_EQ(dlg.DoModal(), c.answer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg.m_bEnableSound, c.after);
  }
}

}  // namespace
}  // namespace mabrel::test
