// Ardlow's option dialog (template 175): clockwise order, onlookers, sound,
// background music, the dialect or Mandarin voice (one at most, both off
// without sound) and the card spacing, OK and Cancel as region buttons.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace ardlow {

inline constexpr UINT IDD_OPTION = 175;
inline constexpr UINT IDC_DEASIL_ORDER = 1000;
inline constexpr UINT IDC_ALLOW_LOOKON = 1001;
inline constexpr UINT IDC_SOUND = 1002;
inline constexpr UINT IDC_BACK_MUSIC = 1003;
inline constexpr UINT IDC_DIALECT = 1004;
inline constexpr UINT IDC_MANDARIN = 1005;
inline constexpr UINT IDC_CARD_SPACE = 1009;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wp, LPARAM lp) override;

  BYTE m_cbDeasilOrder = 1;
  UINT m_nCardSpace = 20;
  BYTE m_cbAllowLookon = 0;
  BYTE m_cbDialect = 1;
  BYTE m_cbMandarin = 0;

 private:
  void EnableVoices(bool on);
};

}  // namespace ardlow
