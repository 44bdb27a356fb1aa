// The option dialog (resource 195): sound effects, allowing watchers, and the
// card space of the hands (10 to 25 pixels). The dialog reads the fields
// after OK; Cancel leaves them as they were.
#pragma once

#include "common/client/OptionDialogBase.h"

namespace pendry {

inline constexpr UINT IDD_OPTION = 195;
inline constexpr int IDC_SOUND = 1002;
inline constexpr int IDC_ALLOW_WATCH = 1003;
inline constexpr int IDC_CARD_SPACE = 1009;
inline constexpr int kMinCardSpace = 10;
inline constexpr int kMaxCardSpace = 25;
inline constexpr int kDefaultCardSpace = 20;

class COptionDialog : public common::COptionDialogBase {
 public:
  explicit COptionDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  bool m_bAllowWatch = false;
  int m_nCardSpace = kDefaultCardSpace;
};

}  // namespace pendry
