// The option dialog (resource 175): deasil order, onlookers, sound effects,
// background music, the dialect or Mandarin voice (kept exclusive, and only
// while sound effects are on) and the card space of the hand (10 to 25
// pixels). The game dialog fills the fields and reads them after OK; Cancel
// leaves them as they were.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace joskar {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr int IDC_DEASIL_ORDER = 1010;
inline constexpr int IDC_ALLOW_LOOKON = 1011;
inline constexpr int IDC_ENABLE_SOUND = 1012;
inline constexpr int IDC_BACK_MUSIC = 1013;
inline constexpr int IDC_DIALECT = 1014;
inline constexpr int IDC_MANDARIN = 1015;
inline constexpr int IDC_CARD_SPACE = 1016;
using common::kDefaultCardSpace;
using common::kMaxCardSpace;
using common::kMinCardSpace;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const MessageMap* GetMessageMap() const override;

  bool m_bDeasilOrder = true;
  bool m_bAllowLookon = false;
  bool m_bBackMusic = true;
  bool m_bDialect = true;
  bool m_bMandarin = false;
  int m_nCardSpace = kDefaultCardSpace;

 private:
  void OnSoundClicked();
  void OnDialectClicked();
  void OnMandarinClicked();
  void EnableVoices(bool enable);
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
};

}  // namespace joskar
