// Quenbry's option dialog (resource 200): allow watchers, sound effects and
// the voice of the spoken names (the dialect; the Mandarin box is shown but
// always disabled). The dialog's caller stores the choices.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace quenbry {

inline constexpr UINT IDD_OPTION = 200;
inline constexpr int IDC_ALLOW_LOOKON = 1000;
inline constexpr int IDC_SOUND_EFFECT = 1001;
inline constexpr int IDC_MANDARIN = 1002;
inline constexpr int IDC_LOCALISM = 1003;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;
  void OnOK() override;

  BYTE m_bAllowLookon = 0;
  BYTE m_bLocalism = 1;
  BYTE m_bMandarin = 0;

 private:
  bool Checked(int id) { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
  void Enable(int id, bool on);
};

}  // namespace quenbry
